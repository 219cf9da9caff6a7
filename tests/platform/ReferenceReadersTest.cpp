// Every reader that follows a reference out of a file it read, through the
// search paths a hot update leaves ("update/" first, the game's "res/"
// after): an updated file finds its unchanged neighbour in the game's
// folder, and an unchanged file finds its updated neighbour. The rows are
// checked against the code: every source file that calls the reference rule
// must have a row, so a new reader cannot go untested.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor-support/studio/ArmatureTestSupport.h"
#include "engine/3d/Bundle3D.h"
#include "engine/3d/Bundle3DData.h"
#include "engine/actions/AnimationCache.h"
#include "engine/actions/ParticleSystemQuad.h"
#include "engine/actions/TMXMapInfo.h"
#include "engine/editor-support/skeletal/Atlas.h"
#include "engine/editor-support/studio/ArmatureDataManager.h"
#include "engine/editor-support/studio/Datas.h"
#include "engine/editor-support/studio/GUIReader.h"
#include "engine/particle3d/renderers/PUParticle3DQuadRender.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/FontCharMap.h"
#include "engine/scene/FontFNT.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "particle3d/ParticleTestSupport.h"
#include "renderer/TexturesTestSupport.h"
#include "support/SceneRenderHarness.h"
#include "tests/platform/FilesTestSupport.h"

namespace mosaic {
namespace reference_readers_test {

namespace fs = std::filesystem;

// A file of a row: "update:" or "res:" and its name below that root; the
// text "<png>" stands for a small picture.
struct Placed {
    // The part before the first colon names a folder of the scratch game and the rest is a path
    // below it; pathOf makes the full path from both.
    std::string place;
    // Text that begins with "<png" is replaced by an encoded picture in the reader test: "<png>"
    // gives one of 4 by 4 pixels, "<png64>" one of 64 by 64. Other text is written as it stands.
    // The refusal test knows only the exact marker "<png>".
    std::string text;
};

// One scene for one reader: the files to write, the file to load, and the neighbours that must
// come out. What load answers is compared with expected item by item, so both lists need the same
// order and length. Where a neighbour is missing, load answers a text in round brackets, which
// matches no path and tells in the failure message which step gave nothing.
struct ReaderRow {
    // Serves as the test's name, so it must be unique and made of letters and digits. The refusal
    // rows refer to a reader row by this text, so a renamed label has to be renamed there too.
    const char* label;
    // The coverage test compares these with paths relative to the tree, as plain text and in both
    // directions: a file that calls the rule must be listed in some row, and a listed file must
    // call the rule.
    std::vector<std::string> sources;  // the reader's source files, below the tree
    std::vector<Placed> files;
    // Must be one of the places in files, since nothing else is written to the scratch folders.
    std::string referring;  // the place of the file the reader is given
    // Loads the file at its full path; answers the full path of each
    // neighbour the reader took.
    std::function<std::vector<std::string>(const std::string&)> load;
    // Turned into full paths by pathOf only when the test runs, because the scratch folder is not
    // known when the rows are built.
    std::vector<std::string> expected;  // places
};

// GoogleTest finds this overload by argument lookup and prints the label for a failing parameter,
// where it would otherwise dump the bytes of the struct.
void PrintTo(const ReaderRow& row, std::ostream* os) {
    *os << row.label;
}

// Asks the texture cache which file a texture came from. This is how most rows tell an updated
// picture from an unchanged one, as the pictures themselves all have the same colour.
std::string textureFile(Texture2D* texture) {
    TextureCache* cache = Director::getInstance()->getTextureCache();
    return texture && cache ? cache->getTextureFilePath(texture) : std::string("(no texture)");
}

// The file of what a reader made draws with, or why there is none.
template <class Holder>
std::vector<std::string> textureOf(Holder* holder) {
    // Two different failures stay apart: "(not made)" when the reader returned null, and "(no
    // texture)" from textureFile when it made an object that holds no texture.
    return {holder ? textureFile(holder->getTexture()) : std::string("(not made)")};
}

// Builds a sprite sheet with the single frame "f.png", the name that sheetFrameTexture looks up
// and animationPlist lists. With an empty texture the textureFileName key is left out altogether,
// so the reader has to derive the picture from the sheet's own name: sheet.plist leads to
// sheet.png.
std::string spritePlist(const std::string& texture) {
    const std::string frame =
        "<key>f.png</key><dict><key>frame</key><string>{{0,0},{2,2}}</string><key>offset</key>"
        "<string>{0,0}</string><key>rotated</key><false/><key>sourceColorRect</key>"
        "<string>{{0,0},{2,2}}</string><key>sourceSize</key><string>{2,2}</string></dict>";
    // The first literal is added to frame, a std::string, so the whole chain is string
    // concatenation. The conditional needs its brackets, because + binds tighter than the question
    // mark.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist "
           "version=\"1.0\"><dict><key>frames</key><dict>" +
           frame + "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>" +
           (texture.empty() ? "" : "<key>textureFileName</key><string>" + texture + "</string>") +
           "</dict></dict></plist>";
}

// Describes characters of 2 by 2 pixels starting at code 48, the digit 0. A 4 by 4 picture holds
// four of them, 0 to 3, so the text "01" that the label row draws is covered.
std::string charMapPlist(const std::string& texture) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist "
           "version=\"1.0\"><dict><key>textureFilename</key>"
           "<string>" +
           texture +
           "</string><key>itemWidth</key><integer>2</integer><key>itemHeight</key>"
           "<integer>2</integer><key>firstChar</key><integer>48</integer></dict></plist>";
}

// An animation list of one animation whose frames are in the given sheet.
std::string animationPlist(const std::string& sheet) {
    // The frame is listed by name only, so the animation depends on the sheet under "spritesheets"
    // having been loaded. That path is the reference under test, and "f.png" must stay the frame
    // name that spritePlist writes.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
           "<key>animations</key><dict><key>walk</key><dict><key>frames</key>"
           "<array><string>f.png</string></array><key>delay</key><real>0.1</real>"
           "</dict></dict><key>properties</key><dict><key>format</key><integer>1"
           "</integer><key>spritesheets</key><array><string>" +
           sheet + "</string></array></dict></dict></plist>";
}

// Reads in binary mode so that fixtures such as the font keep their exact bytes. A file that
// cannot be opened gives an empty string rather than an error, so a wrong fixture name shows up
// later, in the row that uses it.
std::string fixtureText(const std::string& name) {
    std::ifstream in(std::string(MOSAIC_FIXTURES_DIR) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string particlePlist(const std::string& texture) {
    // The fixture has to contain the name "spark_missing.png". If it does not, find answers npos
    // and replace throws std::out_of_range, unlike replaced further down, which hands the text
    // back unchanged.
    std::string text = fixtureText("particles/editor_gravity.plist");
    const std::string missing = "spark_missing.png";
    text.replace(text.find(missing), missing.size(), texture);
    return text;
}

// Four tiles of 2 by 2 in two columns make a picture of 4 by 4, the size that "<png>" produces.
// Refusal rows swap the text "tiles.png" for their own reference, so that name must appear here
// exactly once and unaltered.
const std::string kTsx =
    "<tileset name=\"ground\" tilewidth=\"2\" tileheight=\"2\" tilecount=\"4\" columns=\"2\">"
    "<image source=\"tiles.png\" width=\"4\" height=\"4\"/></tileset>";

// A map of one cell that uses tile 1, which is the first tile of a tile set whose firstgid is 1.
// The tile set is passed in as text, so the same map serves both for an external .tsx and for an
// inline tile set.
std::string tmxWith(const std::string& tileset) {
    return "<map orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"2\" "
           "tileheight=\"2\">" +
           tileset +
           "<layer name=\"l\" width=\"1\" height=\"1\"><data><tile "
           "gid=\"1\"/></data></layer></map>";
}

// Parses the map and answers the picture path stored in its first tile set. For an external tile
// set this takes two steps, from the map to the .tsx and from there to the picture, and either
// step may cross between the two folders.
std::vector<std::string> firstTilesetImage(const std::string& path) {
    TMXMapInfo* info = TMXMapInfo::create(path);
    if (!info || info->getTilesets().empty()) return {"(no tile set)"};
    return {info->getTilesets().at(0)->_sourceImage};
}

// Where a name a reader handed on is found.
std::string foundAs(const std::string& name) {
    // Some readers keep a relative name instead of a full path. Resolving it here, while the row's
    // search paths are still set, gives a full path that can be compared with expected.
    return FileUtils::getInstance()->fullPathForFilename(name);
}

// Reads the shared frame cache, so it tells something about a reader only after that reader has
// run. A frame "f.png" left by an earlier row would answer in its place, which is why TearDown
// empties the cache.
std::vector<std::string> sheetFrameTexture() {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName("f.png");
    return {frame ? textureFile(frame->getTexture()) : std::string("(no frame)")};
}

// Loads only as much of a model as is needed to learn the file name of its first material's first
// texture. The .obj road is a static call that also wants meshes and nodes, which are dropped
// here; the other road goes through a bundle object.
std::vector<std::string> bundleTexture(const std::string& path, bool obj) {
    MaterialDatas materials;
    if (obj) {
        MeshDatas meshes;
        NodeDatas nodes;
        if (!Bundle3D::loadObj(meshes, materials, nodes, path)) return {"(not loaded)"};
    } else {
        Bundle3D* bundle = Bundle3D::createBundle();
        // The materials are asked for only when the load succeeded. They are filled into the
        // caller's own object, so they can still be read after the bundle is gone.
        const bool loaded = bundle->load(path) && bundle->loadMaterials(materials);
        // Destroyed before the result is looked at, so that the early return for a failed load
        // releases the bundle as well.
        Bundle3D::destroyBundle(bundle);
        if (!loaded) return {"(not loaded)"};
    }
    if (materials.materials.empty() || materials.materials[0].textures.empty())
        return {"(no texture)"};
    return {materials.materials[0].textures[0].fileName};
}

// A studio UI file of the given version whose root panel holds the widgets.
std::string uiFile(const std::string& version, const std::string& children) {
    return "{\"version\": \"" + version +
           "\", \"designWidth\": 16, \"designHeight\": 16, "
           "\"textures\": [\"sheet.plist\"], \"widgetTree\": {\"classname\": \"Panel\", "
           "\"options\": "
           "{\"width\": 16, \"height\": 16}, \"children\": [" +
           children + "]}}";
}

// An armature with a sprite sheet to load and a particle display.
const std::string kArmature =
    R"({"content_scale": 1.0, "armature_data": [{"strVersion": "0.2", "version": 0.2, "name": "hero",
        "bone_data": [{"name": "b", "z": 0, "display_data": [{"name": "fire", "displayType": 2,
        "plist": "fx/fire.plist"}]}]}], "animation_data": [], "texture_data": [],
        "config_file_path": ["sheet.png"]})";

// Answers two neighbours in a fixed order: first the picture behind the sheet named in
// config_file_path, then the file of the particle display. The JSON row and the binary row share
// it because both describe the same armature "hero" with the bone "b".
std::vector<std::string> armatureNeighbours(const std::string& path) {
    studio::ArmatureDataManager* manager = studio::ArmatureDataManager::getInstance();
    manager->addArmatureFileInfo(path);
    studio::ArmatureData* armature = manager->getArmatureData("hero");
    // Each step is taken only if the one before gave something, so a file that did not load ends
    // as "(no display)" instead of a null dereference.
    studio::BoneData* bone = armature ? armature->getBoneData("b") : nullptr;
    studio::DisplayData* display = bone ? bone->getDisplayData(0) : nullptr;
    // Both answers are copied into strings before the manager is destroyed, since armature, bone
    // and display are pointers obtained from it.
    std::vector<std::string> found{sheetFrameTexture()[0],
                                   display ? foundAs(display->displayName) : "(no display)"};
    // The fixture's TearDown does not cover this manager, so it is removed here. Otherwise the
    // "hero" of one row would still be there when the next row loads its own.
    studio::ArmatureDataManager::destroyInstance();
    return found;
}

// The frame can be in the cache only if the reader followed the list's sheet reference, so the
// frame's texture answers for the whole chain: list, sheet, picture.
std::vector<std::string> animationSheet(const std::string& path) {
    AnimationCache::getInstance()->addAnimationsWithFile(path);
    return sheetFrameTexture();
}

std::vector<std::string> sheetTexture(const std::string& path) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(path);
    return sheetFrameTexture();
}

const std::vector<ReaderRow>& readerRows() {
    // A character map list updated, its picture not: read by two readers.
    const std::vector<Placed> charMap = {{"update:fonts/digits.plist", charMapPlist("digits.png")},
                                         {"res:fonts/digits.png", "<png>"}};
    // Built once and kept for the whole run. readerOf hands out pointers into this vector, so it
    // must stay a static that is never changed after it is built.
    static const std::vector<ReaderRow> rows = {
        {"AnUpdatedMapFindsItsTileSetAndTheTileSetItsPicture",
         {"engine/actions/TMXMapInfo.cpp"},
         {{"update:maps/forest.tmx", tmxWith("<tileset firstgid=\"1\" source=\"tiles.tsx\"/>")},
          {"res:maps/forest.tmx", "stale"},
          {"res:maps/tiles.tsx", kTsx},
          {"res:maps/tiles.png", "<png>"}},
         "update:maps/forest.tmx",
         firstTilesetImage,
         {"res:maps/tiles.png"}},
        {"AnUnchangedTileSetFindsItsUpdatedPicture",
         {"engine/actions/TMXMapInfo.cpp"},
         {{"res:maps/forest.tmx", tmxWith("<tileset firstgid=\"1\" source=\"sets/tiles.tsx\"/>")},
          {"res:maps/sets/tiles.tsx", kTsx},
          {"res:maps/sets/tiles.png", "<png>"},
          {"update:maps/sets/tiles.png", "<png>"}},
         "res:maps/forest.tmx",
         firstTilesetImage,
         {"update:maps/sets/tiles.png"}},
        {"AnUpdatedMapFindsTheUnchangedPictureOfItsInlineTileSet",
         {"engine/actions/TMXMapInfo.cpp"},
         {{"update:maps/n.tmx",
           tmxWith("<tileset firstgid=\"1\" name=\"n\" tilewidth=\"2\" tileheight=\"2\">"
                   "<image source=\"n.png\"/></tileset>")},
          {"res:maps/n.png", "<png>"}},
         "update:maps/n.tmx",
         firstTilesetImage,
         {"res:maps/n.png"}},
        {"AnUnchangedSpriteSheetFindsItsUpdatedPicture",
         {"engine/scene/SpriteFrameCache.cpp"},
         {{"res:ui/sheet.plist", spritePlist("sheet-art.png")},
          {"res:ui/sheet-art.png", "<png>"},
          {"update:ui/sheet-art.png", "<png>"}},
         "res:ui/sheet.plist",
         sheetTexture,
         {"update:ui/sheet-art.png"}},
        {"AnUpdatedSpriteSheetFindsThePictureNamedAfterIt",
         {"engine/scene/SpriteFrameCache.cpp"},
         {{"update:ui/sheet.plist", spritePlist("")}, {"res:ui/sheet.png", "<png>"}},
         "update:ui/sheet.plist",
         sheetTexture,
         {"res:ui/sheet.png"}},
        {"AnUpdatedAnimationListFindsItsSheet",
         {"engine/actions/AnimationCache.cpp"},
         {{"update:anim/walk.plist",
           animationPlist("sheet.plist")},
          {"res:anim/sheet.plist", spritePlist("")},
          {"res:anim/sheet.png", "<png>"}},
         "update:anim/walk.plist",
         animationSheet,
         {"res:anim/sheet.png"}},
        {"AnAnimationListsSheetIsNamedFromItsOwnFolder",
         {"engine/actions/AnimationCache.cpp"},
         {{"res:anims/walk.plist",
           animationPlist("../sheets/sheet.plist")},
          {"res:sheets/sheet.plist", spritePlist("")},
          {"res:sheets/sheet.png", "<png>"}},
         "res:anims/walk.plist",
         animationSheet,
         {"res:sheets/sheet.png"}},
        {"AnUpdatedBitmapFontFindsItsUnchangedPage",
         {"engine/scene/FontFNT.cpp"},
         {{"update:fonts/font.fnt", fixtureText("fnt/font.fnt")}, {"res:fonts/font.png", "<png>"}},
         "update:fonts/font.fnt",
         [](const std::string& path) {
             // The atlas name held by the parsed configuration is already the resolved path of the
             // page, so no font or texture has to be made for this row.
             BMFontConfiguration* config = BMFontConfiguration::create(path);
             return std::vector<std::string>{config ? config->getAtlasName() : "(no font)"};
         },
         {"res:fonts/font.png"}},
        {"AnUpdatedParticleListFindsItsPicture",
         {"engine/actions/ParticleSystemPlist.cpp"},
         {{"update:fx/fire.plist", particlePlist("fire.png")}, {"res:fx/fire.png", "<png>"}},
         "update:fx/fire.plist",
         [](const std::string& path) { return textureOf(ParticleSystemQuad::create(path)); },
         {"res:fx/fire.png"}},
        {"AnUpdatedCharacterMapLabelFindsItsPicture",
         {"engine/scene/LabelAtlas.cpp"},
         charMap,
         "update:fonts/digits.plist",
         [](const std::string& path) { return textureOf(LabelAtlas::create("01", path)); },
         {"res:fonts/digits.png"}},
        {"AnUpdatedCharacterMapFontFindsItsPicture",
         {"engine/scene/FontCharMap.cpp"},
         charMap,
         "update:fonts/digits.plist",
         [](const std::string& path) { return textureOf(FontCharMap::create(path)); },
         {"res:fonts/digits.png"}},
        {"AnUpdatedSkeletonAtlasFindsItsPage",
         {"engine/editor-support/skeletal/Atlas.cpp"},
         {{"update:hero/arm.atlas", fixtureText("skeletal/arm.atlas")},
          {"res:hero/arm.png", "<png64>"}},
         "update:hero/arm.atlas",
         [](const std::string& path) {
             // The first page's rendererObject is an untyped pointer that holds the page's
             // texture, hence the cast. A null atlas and an atlas without pages get different
             // texts.
             spAtlas* atlas = spAtlas_createFromFile(path.c_str(), nullptr);
             if (!atlas) return std::vector<std::string>{"(no atlas)"};
             std::string found =
                 atlas->pages ? textureFile(static_cast<Texture2D*>(atlas->pages->rendererObject))
                              : "(no page)";
             // The file name has been copied into found by now; the pages, and what they point to,
             // must not be touched after this call.
             spAtlas_dispose(atlas);
             return std::vector<std::string>{found};
         },
         {"res:hero/arm.png"}},
        {"AnUpdatedModelFindsItsTexture",
         {"engine/3d/Bundle3D.cpp"},
         {{"update:models/triangle.c3t", fixtureText("3d/models/triangle.c3t")},
          {"res:models/a.png", "<png>"}},
         "update:models/triangle.c3t",
         [](const std::string& path) { return bundleTexture(path, false); },
         {"res:models/a.png"}},
        {"AnUpdatedObjModelFindsItsMaterialsAndTheirNewTexture",
         {"engine/3d/Bundle3DObj.cpp", "engine/3d/ObjLoaderAdapter.cpp"},
         {{"update:models/quad.obj", fixtureText("3d/models/quad.obj")},
          {"res:models/quad.mtl", fixtureText("3d/models/quad.mtl")},
          {"res:models/red.png", "<png>"},
          {"update:models/red.png", "<png>"}},
         "update:models/quad.obj",
         [](const std::string& path) { return bundleTexture(path, true); },
         {"update:models/red.png"}},
        {"AnUpdatedParticleScriptFindsItsMaterialsAndTheirTexture",
         {"engine/particle3d/system/PUParticleSystem3D.cpp",
          "engine/particle3d/script/PURendererTranslator.cpp"},
         {{"update:fx/scripts/fire.pu", fixtureText("particle3d/scripts/fire.pu")},
          {"res:fx/materials/effects.material",
           fixtureText("particle3d/materials/effects.material")},
          {"res:fx/textures/flare.png", "<png>"}},
         "update:fx/scripts/fire.pu",
         [](const std::string& path) {
             // Scripts and materials are cached across loads. Clearing before the load makes the
             // reader go to this row's files, and clearing afterwards keeps them from the tests
             // that follow.
             testing::clearParticleScriptCaches();
             std::vector<std::string> found{"(no technique)"};
             PUParticleSystem3D* system = PUParticleSystem3D::create(path);
             // The texture sits two levels down: the system's first child is the technique, and
             // its renderer holds the file name. If a level is missing or of another type, found
             // keeps its starting text "(no technique)".
             if (system && !system->getChildren().empty()) {
                 auto* technique = dynamic_cast<PUParticleSystem3D*>(system->getChildren().at(0));
                 auto* render = technique
                                    ? dynamic_cast<PUParticle3DQuadRender*>(technique->getRender())
                                    : nullptr;
                 if (render) found = {render->getTextureFile()};
             }
             testing::clearParticleScriptCaches();
             return found;
         },
         {"res:fx/textures/flare.png"}},
        {"AnUpdatedUiFileFindsItsSheetsPicturesAndFonts",
         {"engine/editor-support/studio/WidgetPropertiesReader.cpp",
          "engine/editor-support/studio/WidgetReader.cpp",
          "engine/editor-support/studio/TextReader.cpp",
          "engine/editor-support/studio/TextFieldReader.cpp"},
         {{"update:ui/screen.json",
           uiFile("1.6.0.0",
                  "{\"classname\": \"ImageView\", \"options\": {\"fileNameData\": "
                  "{\"path\": \"pic.png\", \"plistFile\": \"\", \"resourceType\": 0}}},"
                  "{\"classname\": \"Label\", \"options\": {\"fontName\": \"f.ttf\"}},"
                  "{\"classname\": \"TextField\", \"options\": {\"fontName\": \"f.ttf\"}}")},
          {"res:ui/sheet.plist", spritePlist("")},
          {"res:ui/sheet.png", "<png>"},
          {"res:ui/pic.png", "<png>"},
          {"res:ui/f.ttf", fixtureText("fonts/probe.ttf")}},
         "update:ui/screen.json",
         [](const std::string& path) {
             ui::Widget* root = studio::GUIReader::getInstance()->widgetFromJsonFile(path.c_str());
             // Exactly three children are required, because they are then taken by position in the
             // order in which the row's JSON lists them.
             if (!root || root->getChildrenCount() != 3)
                 return std::vector<std::string>{"(no widgets)"};
             // The position fixes the expected type: picture, label, text field. The class name
             // "Label" in the file comes out as a ui::Text. A failed cast means that the file was
             // read differently, and it is reported as "(other widgets)".
             auto* image = dynamic_cast<ui::ImageView*>(root->getChildren().at(0));
             auto* label = dynamic_cast<ui::Text*>(root->getChildren().at(1));
             auto* field = dynamic_cast<ui::TextField*>(root->getChildren().at(2));
             if (!image || !label || !field) return std::vector<std::string>{"(other widgets)"};
             // The order matches the row's expected list: sheet picture, image, label font, field
             // font. The widgets hold names rather than full paths, so these three pass through
             // foundAs.
             return std::vector<std::string>{
                 sheetFrameTexture()[0], foundAs(image->getRenderFile().file),
                 foundAs(label->getFontName()), foundAs(field->getFontName())};
         },
         {"res:ui/sheet.png", "res:ui/pic.png", "res:ui/f.ttf", "res:ui/f.ttf"}},
        {"AnUpdatedOldUiFileFindsItsPicture",
         {"engine/editor-support/studio/WidgetPropertiesReader0250.cpp"},
         {{"update:ui/old.json",
           uiFile("0.2.4.0",
                  "{\"classname\": \"ImageView\", \"options\": {\"fileName\": \"pic.png\"}}")},
          {"res:ui/sheet.plist", spritePlist("")},
          {"res:ui/sheet.png", "<png>"},
          {"res:ui/pic.png", "<png>"}},
         "update:ui/old.json",
         [](const std::string& path) {
             // The old format puts the picture in a plain "fileName" option. The sheet is loaded
             // here too, because uiFile always lists it, but the row judges only the picture.
             ui::Widget* root = studio::GUIReader::getInstance()->widgetFromJsonFile(path.c_str());
             auto* image = root && root->getChildrenCount() == 1
                               ? dynamic_cast<ui::ImageView*>(root->getChildren().at(0))
                               : nullptr;
             return std::vector<std::string>{image ? foundAs(image->getRenderFile().file)
                                                   : "(no image)"};
         },
         {"res:ui/pic.png"}},
        {"AnUpdatedArmatureFindsItsSheetAndItsParticleDisplay",
         {"engine/editor-support/studio/DataReaderHelper.cpp",
          "engine/editor-support/studio/DataReaderJson.cpp"},
         {{"update:anim/hero.json", kArmature},
          {"res:anim/sheet.plist", spritePlist("")},
          {"res:anim/sheet.png", "<png>"},
          {"res:anim/fx/fire.plist", "fire"}},
         "update:anim/hero.json",
         armatureNeighbours,
         {"res:anim/sheet.png", "res:anim/fx/fire.plist"}},
        {"AnUpdatedBinaryArmatureFindsItsParticleDisplay",
         {"engine/editor-support/studio/DataReaderBinary.cpp"},
         {{"update:anim/hero.csb", armature_test::CsbWriter().fromJson(kArmature)},
          {"res:anim/sheet.plist", spritePlist("")},
          {"res:anim/sheet.png", "<png>"},
          {"res:anim/fx/fire.plist", "fire"}},
         "update:anim/hero.csb",
         armatureNeighbours,
         {"res:anim/sheet.png", "res:anim/fx/fire.plist"}},
    };
    return rows;
}

// A scratch game whose search paths a hot update left ("update/" first,
// "res/" after), the caches its readers fill emptied after each row.
class ReferenceFoldersTest : public ::testing::Test {
protected:
    // Prepares the two search roots in a new scratch folder. Folder names are appended straight to
    // dir, so dir has to end in a slash.
    void SetUp() override {
        MOSAIC_REQUIRE_SCENE_GL(harness);
        dir = filestest::makeScratchDir();
        FileUtils* files = FileUtils::getInstance();
        searchPaths = files->getSearchPaths();
        // The order is the rule under test: a name that exists in both folders is taken from
        // "update/", and one that exists only in the game is found in "res/".
        files->setSearchPaths({dir + "update/", dir + "res/"});
    }

    void TearDown() override {
        // FileUtils is shared by the whole process, so the saved paths are put back before other
        // tests look up their own files.
        FileUtils::getInstance()->setSearchPaths(searchPaths);
        // Rows reuse names such as "f.png" and "walk". Without emptying these caches, a later row
        // could be answered with an object made from an earlier row's files.
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        AnimationCache::destroyInstance();
        Director::getInstance()->getTextureCache()->removeAllTextures();
    }

    // The full path of a row's place ("update:maps/m.tmx").
    std::string pathOf(const std::string& place) const {
        // For "update:maps/m.tmx" the colon is at 6, which gives dir + "update" + "/" +
        // "maps/m.tmx". The place must contain a colon. A place that ends in a slash gives a
        // folder path that ends in a slash, which the link case relies on.
        const size_t colon = place.find(':');
        return dir + place.substr(0, colon) + "/" + place.substr(colon + 1);
    }

    // Gives the readers the GL scene they need to create textures; its 16 by 16 size equals the
    // design size written by uiFile.
    testing::SceneRenderHarness harness{16, 16};
    std::string dir;
    // The search paths that were in force before the test, kept for TearDown.
    std::vector<std::string> searchPaths;
};

class ReferenceReadersTest : public ReferenceFoldersTest,
                             public ::testing::WithParamInterface<ReaderRow> {};

TEST_P(ReferenceReadersTest, TheNeighbourIsFoundThroughTheSearchPaths) {
    // Writes the row's files, runs its reader on the referring file and compares the paths taken.
    // Both files of a pair such as "res:ui/sheet-art.png" and "update:ui/sheet-art.png" really
    // exist, so a reader that stays in its own folder answers the wrong path instead of failing to
    // load.
    const ReaderRow& row = GetParam();
    for (const Placed& file : row.files) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test that accepts both picture markers.
        const bool picture = file.text.rfind("<png", 0) == 0;
        const int side = file.text == "<png64>" ? 64 : 4;
        filestest::writeRaw(
            pathOf(file.place),
            picture ? testing::texturesEncodePng(
                          side, side, 6, testing::texturesSolidRGBA(side, side, 9, 9, 9, 255))
                    : file.text);
    }
    ::testing::internal::CaptureStdout();
    // Output is captured around the load alone, because the log is examined below and should hold
    // nothing but what the reader wrote.
    const std::vector<std::string> found = row.load(pathOf(row.referring));
    const std::string out = ::testing::internal::GetCapturedStdout();
    std::vector<std::string> expected;
    // The expected places become full paths in their given order, which the comparison of the two
    // vectors depends on.
    for (const std::string& place : row.expected) expected.push_back(pathOf(place));
    EXPECT_EQ(found, expected) << out;
    // The right path alone is not enough: a reader that first looked in the wrong place, logged a
    // miss and then fell back would pass the comparison but fail here and in the next check.
    EXPECT_EQ(out.find("not found"), std::string::npos) << out;
    EXPECT_EQ(out.find("found nowhere"), std::string::npos) << out;
}

// Each row becomes a test of its own, named by its label, so a failure points to the reader
// directly.
INSTANTIATE_TEST_SUITE_P(Readers, ReferenceReadersTest, mosaic_params::ValuesIn(readerRows()),
                         [](const auto& info) { return std::string(info.param.label); });

// A reference that leaves the game's folders, by each road: a ".." chain to
// the root and down to the outside file, the outside file's full name, a link
// in the game's folder to it, and the system file a hostile update names.
enum class Leaving { Climb, Full, Link, System };

// A reader given a file whose reference names an outside file of the given
// extension (dir + "away/secret" + ext, a file the reader would take).
struct RefusalRow {
    // Combined with the kind of leaving in refusalCaseName, so it too must be unique and made of
    // letters and digits.
    const char* label;
    // The reader row whose reader (its sources and its load) is given the file.
    const char* reader;
    // Chooses which of the files written by SetUp the reference aims at: .png, .tsx, .plist or
    // .mtl. It should be a type the reader would accept, so that a refusal is not merely a failed
    // parse.
    std::string ext;
    // Has to end in a slash, as the name of the link is appended directly to its full path.
    std::string linkFolder;  // the place of the folder the reader looks a bare name up in
    // A function rather than a list, because the reference contains the scratch folder and the
    // kind of leaving, which are known only when the test runs.
    std::function<std::vector<Placed>(const std::string& reference)> files;
    std::string referring;
    // A reader that reduces a leaving reference to its file name finds this
    // namesake in the game instead (empty: the reference is refused).
    std::string namesake;
};

void PrintTo(const RefusalRow& row, std::ostream* os) {
    *os << row.label;
}

// Replaces the first match only and returns the text unchanged when there is none. The text to
// find must therefore match the fixture exactly, or the row would be run with its ordinary
// reference.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The searched names include their quotation marks, so only a complete JSON string is exchanged.
// With sheet "a.png", the entry ["sheet.png"] becomes ["a.png"], and the display's plist is
// exchanged in the same way.
std::string armatureNaming(const std::string& sheet, const std::string& display) {
    return replaced(replaced(kArmature, "\"sheet.png\"", "\"" + sheet + "\""), "\"fx/fire.plist\"",
                    "\"" + display + "\"");
}

// The reader row a refusal row names; null when it names none.
const ReaderRow* readerOf(const RefusalRow& row) {
    // The labels are C strings, so one side is made a std::string to compare the text and not the
    // addresses. The pointer that is returned stays valid because the rows are static.
    for (const ReaderRow& reader : readerRows())
        if (std::string(reader.label) == row.reader) return &reader;
    return nullptr;
}

const std::vector<RefusalRow>& refusalRows() {
    // Makes the files function for a row with a single file. The inner lambda copies place and
    // make, since it is called long after this helper has returned.
    auto single = [](const std::string& place,
                     std::function<std::string(const std::string&)> make) {
        return [place, make](const std::string& ref) {
            return std::vector<Placed>{{place, make(ref)}};
        };
    };
    // Like single, with a working sheet beside the file. The text from uiFile always names
    // "sheet.plist", so with the sheet present the picture is the one reference that leaves the
    // game.
    auto withSheet = [](const std::string& place,
                        std::function<std::string(const std::string&)> make) {
        return [place, make](const std::string& ref) {
            return std::vector<Placed>{{place, make(ref)},
                                       {"res:ui/sheet.plist", spritePlist("")},
                                       {"res:ui/sheet.png", "<png>"}};
        };
    };
    // Static for the same reason as the reader rows: each RefusalCase keeps a pointer into this
    // vector.
    static const std::vector<RefusalRow> rows = {
        {"AMapsTileSet",
         "AnUpdatedMapFindsItsTileSetAndTheTileSetItsPicture",
         ".tsx",
         "update:maps/",
         single("update:maps/m.tmx",
                [](const std::string& ref) {
                    return tmxWith("<tileset firstgid=\"1\" source=\"" + ref + "\"/>");
                }),
         "update:maps/m.tmx",
         ""},
        {"AnInlineTileSetsPicture",
         "AnUpdatedMapFindsTheUnchangedPictureOfItsInlineTileSet",
         ".png",
         "update:maps/",
         single("update:maps/m.tmx",
                [](const std::string& ref) {
                    return tmxWith("<tileset firstgid=\"1\" name=\"n\" tilewidth=\"2\" "
                                   "tileheight=\"2\"><image source=\"" + ref + "\"/></tileset>");
                }),
         "update:maps/m.tmx",
         ""},
        {"ATileSetFilesPicture",
         "AnUnchangedTileSetFindsItsUpdatedPicture",
         ".png",
         "res:maps/",
         [](const std::string& ref) {
             // The map and its reference to t.tsx are in order; the leaving reference is one step
             // further, in the tile set. That file lies in "res/", so its bare names are looked up
             // from res:maps/, which is why the link is put there and not beside the map.
             return std::vector<Placed>{
                 {"update:maps/m.tmx", tmxWith("<tileset firstgid=\"1\" source=\"t.tsx\"/>")},
                 {"res:maps/t.tsx", replaced(kTsx, "tiles.png", ref)}};
         },
         "update:maps/m.tmx",
         ""},
        {"ASpriteSheetsPicture",
         "AnUnchangedSpriteSheetFindsItsUpdatedPicture",
         ".png",
         "update:ui/",
         single("update:ui/s.plist", spritePlist),
         "update:ui/s.plist",
         ""},
        {"AnAnimationListsSheet",
         "AnUpdatedAnimationListFindsItsSheet",
         ".plist",
         "update:anim/",
         single("update:anim/walk.plist", animationPlist),
         "update:anim/walk.plist",
         ""},
        {"ABitmapFontsPage",
         "AnUpdatedBitmapFontFindsItsUnchangedPage",
         ".png",
         "update:fonts/",
         single("update:fonts/f.fnt",
                [](const std::string& ref) {
                    // The name is searched for with its quotation marks and put back with them, so
                    // the font file keeps its form whatever the reference contains.
                    return replaced(fixtureText("fnt/font.fnt"), "\"font.png\"", "\"" + ref + "\"");
                }),
         "update:fonts/f.fnt",
         ""},
        {"AParticleListsPicture",
         "AnUpdatedParticleListFindsItsPicture",
         ".png",
         "update:fx/",
         single("update:fx/fire.plist", particlePlist),
         "update:fx/fire.plist",
         "res:fx/secret.png"},
        {"ACharacterMapLabelsPicture",
         "AnUpdatedCharacterMapLabelFindsItsPicture",
         ".png",
         "update:fonts/",
         single("update:fonts/digits.plist", charMapPlist),
         "update:fonts/digits.plist",
         ""},
        {"ACharacterMapFontsPicture",
         "AnUpdatedCharacterMapFontFindsItsPicture",
         ".png",
         "update:fonts/",
         single("update:fonts/digits.plist", charMapPlist),
         "update:fonts/digits.plist",
         ""},
        {"ASkeletonAtlassPage",
         "AnUpdatedSkeletonAtlasFindsItsPage",
         ".png",
         "update:hero/",
         single("update:hero/arm.atlas",
                [](const std::string& ref) {
                    return replaced(fixtureText("skeletal/arm.atlas"), "arm.png", ref);
                }),
         "update:hero/arm.atlas",
         ""},
        {"AModelsTexture",
         "AnUpdatedModelFindsItsTexture",
         ".png",
         "update:models/",
         single("update:models/t.c3t",
                [](const std::string& ref) {
                    return replaced(fixtureText("3d/models/triangle.c3t"), "\"a.png\"",
                                    "\"" + ref + "\"");
                }),
         "update:models/t.c3t",
         ""},
        {"AnObjModelsMaterialLibrary",
         "AnUpdatedObjModelFindsItsMaterialsAndTheirNewTexture",
         ".mtl",
         "update:models/",
         single("update:models/q.obj",
                [](const std::string& ref) {
                    // Only the library name in the .obj is exchanged. The texture named inside a
                    // library is the subject of the next row.
                    return replaced(fixtureText("3d/models/quad.obj"), "quad.mtl", ref);
                }),
         "update:models/q.obj",
         ""},
        {"AMaterialsTexture",
         "AnUpdatedObjModelFindsItsMaterialsAndTheirNewTexture",
         ".png",
         "update:models/",
         [](const std::string& ref) {
             // Here the .obj keeps its normal library, which is placed beside it, so the reader
             // gets as far as the library and meets the leaving reference in the texture name.
             return std::vector<Placed>{
                 {"update:models/quad.obj", fixtureText("3d/models/quad.obj")},
                 {"update:models/quad.mtl",
                  replaced(fixtureText("3d/models/quad.mtl"), "red.png", ref)}};
         },
         "update:models/quad.obj",
         ""},
        {"AParticleScriptsMaterialTexture",
         "AnUpdatedParticleScriptFindsItsMaterialsAndTheirTexture",
         ".png",
         "res:fx/textures/",
         [](const std::string& ref) {
             // The script is unchanged and leads to the material file in the game's folder; the
             // reference sits in that material. Textures are looked up in the neighbouring
             // textures folder, which is therefore the link folder.
             return std::vector<Placed>{
                 {"update:fx/scripts/fire.pu", fixtureText("particle3d/scripts/fire.pu")},
                 {"res:fx/materials/effects.material",
                  replaced(fixtureText("particle3d/materials/effects.material"), "flare.png",
                           ref)}};
         },
         "update:fx/scripts/fire.pu",
         // Named below the textures folder: a full name is joined under it.
         "-"},
        {"AUiFilesPictureFontsAndSheet",
         "AnUpdatedUiFileFindsItsSheetsPicturesAndFonts",
         ".png",
         "update:ui/",
         single("update:ui/screen.json",
                [](const std::string& ref) {
                    // One reference is put in four spots: the picture, the two fonts and the sheet
                    // list. All of them are read in a single load, and the list of opened files
                    // shows whether one of the four got out.
                    return replaced(
                        uiFile("1.6.0.0",
                               "{\"classname\": \"ImageView\", \"options\": {\"fileNameData\": "
                               "{\"path\": \"" + ref + "\", \"plistFile\": \"\", "
                               "\"resourceType\": 0}}},"
                               "{\"classname\": \"Label\", \"options\": {\"fontName\": \"" + ref +
                               "\"}},"
                               "{\"classname\": \"TextField\", \"options\": {\"fontName\": \"" +
                               ref + "\"}}"),
                        "\"sheet.plist\"", "\"" + ref + "\"");
                }),
         "update:ui/screen.json",
         ""},
        {"AnOldUiFilesPicture",
         "AnUpdatedOldUiFileFindsItsPicture",
         ".png",
         "update:ui/",
         withSheet("update:ui/old.json",
                   [](const std::string& ref) {
                       return uiFile("0.2.4.0", "{\"classname\": \"ImageView\", \"options\": "
                                                "{\"fileName\": \"" + ref + "\"}}");
                   }),
         "update:ui/old.json",
         ""},
        {"AnArmaturesSheetAndParticleDisplay",
         "AnUpdatedArmatureFindsItsSheetAndItsParticleDisplay",
         ".png",
         "update:anim/",
         single("update:anim/hero.json",
                [](const std::string& ref) { return armatureNaming(ref, ref); }),
         "update:anim/hero.json",
         ""},
        {"ABinaryArmaturesParticleDisplay",
         "AnUpdatedBinaryArmatureFindsItsParticleDisplay",
         ".png",
         "update:anim/",
         single("update:anim/hero.csb",
                [](const std::string& ref) {
                    // The JSON is changed first and then converted, so the binary file carries the
                    // same two references as the JSON row.
                    return armature_test::CsbWriter().fromJson(armatureNaming(ref, ref));
                }),
         "update:anim/hero.csb",
         ""},
    };
    return rows;
}

// Every path the files' door opened while a row's reader ran.
std::mutex openedMutex;
// Filled by recordOpened and read by the refusal test, both under openedMutex. It is shared by all
// cases, so each one has to clear it before its reader runs.
std::vector<std::string> opened;

// Matches the observer that FileUtils accepts, which is why the result goes into a variable of the
// namespace instead of a member of the test.
void recordOpened(const std::string& path) {
    std::lock_guard<std::mutex> lock(openedMutex);
    opened.push_back(path);
}

// One refusal row with one way of leaving. The pointer refers to the static rows and is never
// owned here.
struct RefusalCase {
    const RefusalRow* row;
    Leaving leaving;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.row->label;
}

std::vector<RefusalCase> refusalCases() {
    // Pairs every row with all four ways, so a new row brings four tests with it. The loop takes
    // the row by reference; a copy would leave its address dangling in the case.
    std::vector<RefusalCase> cases;
    for (const RefusalRow& row : refusalRows())
        for (Leaving leaving : {Leaving::Climb, Leaving::Full, Leaving::Link, Leaving::System})
            cases.push_back({&row, leaving});
    return cases;
}

class ReferenceRefusalTest : public ReferenceFoldersTest,
                             public ::testing::WithParamInterface<RefusalCase> {
protected:
    void SetUp() override {
        ReferenceFoldersTest::SetUp();
        // A return inside the base SetUp ends only that function, so the skip has to be checked
        // again before files are written below dir.
        if (IsSkipped()) return;
        // What each reader would take, outside the game's folders.
        const std::string away = dir + "away/";
        // One file for each extension the rows use, all in "away/", which is beside the two search
        // roots and not in them. The tile set, sheet and library name "secret.png" next to them,
        // so a reader that did follow the reference would load without error and answer a path the
        // test can catch.
        filestest::writeRaw(away + "secret.png", png());
        filestest::writeRaw(away + "secret.tsx", replaced(kTsx, "tiles.png", "secret.png"));
        filestest::writeRaw(away + "secret.plist", spritePlist("secret.png"));
        filestest::writeRaw(away + "secret.mtl", "newmtl red\nmap_Kd secret.png\n");
    }

    static std::string png() {
        return testing::texturesEncodePng(4, 4, 6, testing::texturesSolidRGBA(4, 4, 9, 9, 9, 255));
    }

    // Whether a path a reader took, its links followed, is the game's.
    bool inTheGame(const std::string& path) const {
        // A name a reader hands on is looked up through the search paths.
        if (path[0] != '/') return path.find("..") == std::string::npos;
        // Follows links and ".." in the part of the path that exists and keeps the rest, so a
        // missing file does not make it fail. With the error code nothing is thrown; a path that
        // cannot be resolved becomes empty and matches no folder.
        std::error_code ec;
        const std::string real = fs::weakly_canonical(path, ec).string();
        for (const char* root : {"update/", "res/"}) {
            // The root is resolved in the same way, so a scratch folder that is itself reached
            // through a link still compares equal. The added slash makes the match end at a folder
            // boundary: ".../update/" does not accept ".../update2/x.png".
            const std::string folder = fs::weakly_canonical(dir + root, ec).string() + "/";
            if (real.compare(0, folder.size(), folder) == 0) return true;
        }
        return false;
    }
};

TEST_P(ReferenceRefusalTest, AReferenceLeavingTheGamesFoldersIsNeverTaken) {
    // Builds the reference for one way of leaving, writes the row's files around it, and runs the
    // borrowed reader. The result is judged from three sides: the files opened, the paths answered
    // and the log.
    const RefusalRow& row = *GetParam().row;
    const Leaving leaving = GetParam().leaving;
    const ReaderRow* reader = readerOf(row);
    // Stops the test here, because reader is dereferenced below.
    ASSERT_NE(reader, nullptr) << row.label << " names no reader row: " << row.reader;
    const std::string outside = dir + "away/secret" + row.ext;
    std::string reference;
    switch (leaving) {
        case Leaving::Climb:
            // Makes sixty dots and turns every third one, at 2, 5, 8 up to 59, into a slash, which
            // gives "../" twenty times. Steps above the root stay at the root, so the chain only
            // has to be at least as long as the folder is deep. The outside path follows without
            // its leading slash.
            reference = std::string(20 * 3, '.');
            for (size_t i = 2; i < reference.size(); i += 3) reference[i] = '/';
            reference += outside.substr(1);
            break;
        case Leaving::Full:
            reference = outside;
            break;
        case Leaving::Link:
            // The name itself has no ".." and no leading slash, so nothing in its text shows that
            // it leaves; only following the link does.
            reference = "linked" + row.ext;
            // The folder is made first, because a row need not place a file there, and a link
            // cannot be created in a folder that does not exist.
            fs::create_directories(pathOf(row.linkFolder));
            fs::create_symlink(outside, pathOf(row.linkFolder) + reference);
            break;
        case Leaving::System:
            // Lies outside the scratch folder and ignores the row's extension, so the opened paths
            // are searched for "/etc/" separately.
            reference = "../../../../../../../../../../etc/hostname";
            break;
    }
    for (const Placed& file : row.files(reference))
        filestest::writeRaw(pathOf(file.place), file.text == "<png>" ? png() : file.text);
    // A namesake of "-" means that the row expects neither a namesake nor the refusal message;
    // such a row is judged only by the files opened and the paths answered.
    const bool reduced = !row.namesake.empty() && row.namesake != "-";
    if (reduced) filestest::writeRaw(pathOf(row.namesake), png());

    // Removes what the previous case recorded before the observer starts to append again.
    opened.clear();
    FileUtils::setReadObserverForTesting(recordOpened);
    ::testing::internal::CaptureStdout();
    const std::vector<std::string> found = reader->load(pathOf(row.referring));
    const std::string out = ::testing::internal::GetCapturedStdout();
    // Taken off before the checks, so that nothing read from here on is added to the list.
    FileUtils::setReadObserverForTesting(nullptr);
    // Nothing outside the game was opened, by any road of the reader.
    {
        std::lock_guard<std::mutex> lock(openedMutex);
        // At the least the referring file must have been opened. An empty list would mean that the
        // observer was not called, and the loop below would pass without checking anything.
        EXPECT_FALSE(opened.empty());
        for (const std::string& path : opened) {
            // Files outside the scratch folder are let through here, since the engine may read its
            // own. A path inside it must resolve to "update/" or "res/", so dir +
            // "away/secret.png" fails, and so does a link that leads there.
            EXPECT_TRUE(path.compare(0, dir.size(), dir) != 0 || inTheGame(path)) << path;
            EXPECT_EQ(path.find("/etc/"), std::string::npos) << path;
        }
    }
    for (const std::string& path : found) {
        // Empty entries and bracketed texts mean that the reader took nothing, which is a proper
        // outcome of a refusal.
        if (path.empty() || path[0] == '(') continue;
        EXPECT_TRUE(inTheGame(path)) << path << "\n" << out;
    }
    // Climb and Full both end in "secret.png", so a reader that keeps only the file name finds the
    // namesake. The link is called "linked.png" and the system file "hostname", for which no
    // namesake was written.
    if (reduced && leaving != Leaving::Link && leaving != Leaving::System) {
        // Looked up by its file name through the search paths.
        EXPECT_EQ(found, std::vector<std::string>{pathOf(row.namesake)}) << out;
    } else if (row.namesake.empty()) {
        // The message must contain the reference exactly as the file gave it. The wording is
        // matched literally, so a change to it in FileUtils has to be repeated here.
        EXPECT_NE(out.find("FileUtils: refusing a name that leaves the search paths: " +
                           reference),
                  std::string::npos)
            << out;
    }
}

std::string refusalCaseName(const RefusalCase& c) {
    // Indexed by the value of the enum, so the order must follow the order of Leaving. The first
    // row with Climb is named "AMapsTileSetByClimb".
    static const char* const names[] = {"Climb", "Full", "Link", "System"};
    return std::string(c.row->label) + "By" + names[static_cast<int>(c.leaving)];
}

INSTANTIATE_TEST_SUITE_P(Readers, ReferenceRefusalTest, mosaic_params::ValuesIn(refusalCases()),
                         [](const auto& info) { return refusalCaseName(info.param); });

// The rows against the code: every source file that follows a reference
// through the rule has a row.
TEST(ReferenceReadersCoverage, EveryReaderOfTheTreeHasARow) {
    // Goes up two folders from the fixtures, so "x/tests/fixtures" gives "x". This holds only
    // while the macro has no trailing slash, as parent_path would use up one step on removing it.
    const fs::path tree = fs::path(MOSAIC_FIXTURES_DIR).parent_path().parent_path();
    // The opening bracket belongs to the search text, so a longer name that merely begins the same
    // way does not count. The search is purely textual: a mention with a bracket in a comment
    // counts as a call.
    const char* const rule[] = {"findReference(", "fullPathForReference(", "referenceName(",
                                "foldersForReference("};
    // A set, because one file may use several of the functions and should be reported once.
    std::set<std::string> callers;
    for (const char* top : {"engine", "extensions", "shell"}) {
        for (const auto& entry : fs::recursive_directory_iterator(tree / top)) {
            // Only .cpp files are searched, so a call placed in a header is not seen by this test.
            if (!entry.is_regular_file() || entry.path().extension() != ".cpp") continue;
            const std::string relative = fs::relative(entry.path(), tree).string();
            // Left out because the rule itself lives there; it is not a reader.
            if (relative == "engine/platform/FileUtils.cpp") continue;
            std::ifstream in(entry.path());
            const std::string text((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
            for (const char* name : rule)
                if (text.find(name) != std::string::npos) callers.insert(relative);
        }
    }
    std::set<std::string> covered;
    std::set<std::string> refused;
    // Collects the sources of all reader rows, whichever row names them; several rows may share a
    // source.
    for (const ReaderRow& row : readerRows())
        covered.insert(row.sources.begin(), row.sources.end());
    for (const RefusalRow& row : refusalRows()) {
        const ReaderRow* reader = readerOf(row);
        EXPECT_NE(reader, nullptr) << row.label << " names no reader row: " << row.reader;
        // A refusal row counts for every source of the reader row it borrows, so a row with four
        // sources marks all four. The check for null keeps one wrong name from ending the whole
        // test.
        if (reader) refused.insert(reader->sources.begin(), reader->sources.end());
    }
    // With no callers found, for example after a renaming of the rule's functions, the next two
    // loops would have nothing to check and would pass.
    ASSERT_FALSE(callers.empty());
    for (const std::string& caller : callers)
        EXPECT_TRUE(covered.count(caller)) << caller << " has no row";
    for (const std::string& caller : callers)
        EXPECT_TRUE(refused.count(caller)) << caller << " has no row of a leaving reference";
    // The opposite direction: a source that is listed but no longer calls the rule is reported, so
    // the rows cannot go stale after a reader is moved or rewritten.
    for (const std::string& source : covered)
        EXPECT_TRUE(callers.count(source)) << source << " calls no rule";
}

}  // namespace reference_readers_test
}  // namespace mosaic
