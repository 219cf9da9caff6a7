/*
 * Checks that script keywords have an effect: a table pairs a keyword with two small particle
 * scripts, one without and one with it, and a parameterised test requires the two results to
 * differ. script() wraps a row's lines into a complete system, play() compiles, translates and
 * runs that text for a few frames, and describe() writes settings and particle states into a
 * string, so the verdict is a plain string comparison. Both runs restart the same random sequence,
 * so a difference comes from the script text. Before anything is played, differsByTheKeywordOnly()
 * checks that the row is a fair comparison. A second test walks the engine's keyword table and
 * requires each word to have exactly one place: the rows, the dropped words or the structural
 * words.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/particle3d/affectors/PUBaseCollider.h"
#include "engine/particle3d/renderers/PUBeamRender.h"
#include "engine/particle3d/affectors/PUColorAffector.h"
#include "engine/particle3d/observers/PUEventHandlerTypes.h"
#include "engine/particle3d/affectors/PUFlockCenteringAffector.h"
#include "engine/particle3d/affectors/PUForceFieldAffector.h"
#include "engine/particle3d/affectors/PULineAffector.h"
#include "engine/particle3d/emitters/PULineEmitter.h"
#include "engine/particle3d/emitters/PUMeshSurfaceEmitter.h"
#include "engine/particle3d/observers/PUObserverTypes.h"
#include "engine/particle3d/affectors/PUParticle3DInterParticleCollider.h"
#include "engine/particle3d/affectors/PUParticleFollower.h"
#include "engine/particle3d/emitters/PUSlaveEmitter.h"
#include "engine/particle3d/affectors/PUSphereCollider.h"
#include "engine/particle3d/affectors/PUTextureRotator.h"
#include "engine/particle3d/emitters/PUEmitter.h"
#include "engine/particle3d/system/PUMaterialCache.h"
#include "engine/particle3d/observers/PUObserver.h"
#include "engine/particle3d/renderers/PUParticle3DModelRender.h"
#include "engine/particle3d/renderers/PUParticle3DQuadRender.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"
#include "engine/particle3d/system/PURandom.h"
#include "engine/particle3d/renderers/PURibbonTrailRender.h"
#include "engine/particle3d/script/PUScriptCompiler.h"
#include "engine/particle3d/script/PUScriptKeywords.h"
#include "engine/particle3d/script/PUTranslateManager.h"
#include "tests/particle3d/ParticleTestSupport.h"

namespace pu_keyword_reach_test {

using namespace mosaic;

// One keyword in the smallest script that uses it: `before` and `after` are
// the lines of `block` (a block inside the technique; "" for the technique
// itself, "system" for the top-level object) without and with the keyword.
// The translated system must differ between the two.
struct Reach {
    // The word exactly as the script spells it. The same keyword may have several rows when
    // several blocks read it: time_to_live has one in an emitter and one in a DoScale handler, and
    // enabled has one in the technique and one in an observer.
    const char* keyword;
    // Copied into the script as the block's header, so it carries the type and the name too, as in
    // "emitter Point e". Its first word decides what script() and blockPreamble() supply around
    // it. It may hold open braces for nested blocks, and script() closes those.
    const char* block;
    // Either empty, or what the keyword needs in order to show: a companion property (duration 0.1
    // for repeat_delay) or another value of the same property (oriented_self for point). The test
    // refuses a row whose keyword already appears here as a whole word.
    const char* before;
    // Holds the lines of `before` again, plus the keyword's line and whatever block that line
    // opens. A line of `before` may be missing here only if an added run starts with the same
    // first word.
    const char* after;
};

// Lines every block of a kind starts with, in both scripts of a row.
std::string blockPreamble(const std::string& block) {
    // rfind with start position 0 can match only at the very beginning, so this is a prefix test
    // that does not search the rest of the header. script() uses the same idiom.
    if (block.rfind("emitter", 0) == 0) {
        // The row's own lines follow these in the block, so a row such as velocity comes down to
        // the preamble's "velocity 2" alone against "velocity 2" followed by "velocity 5". The 3 s
        // lifetime is longer than the half second play() runs, so particles do not run out of time
        // unless a row shortens it.
        return "emission_rate 40\n time_to_live 3\n velocity 2\n direction 0 1 0\n";
    }
    // A header with no brace names only an observer, which needs a handler for its firing to leave
    // a trace: DoScale acts on the particles' time to live, which describe() writes. A header that
    // contains a brace already opens a handler of its own, and the lines that follow belong inside
    // that handler, so nothing is added there.
    if (block.rfind("observer", 0) == 0 && block.find('{') == std::string::npos) {
        return "handler DoScale scaler\n {\n  scale_type time_to_live\n  scale_fraction 0.5\n }\n";
    }
    return "";
}

// The technique every row plays in: a billboard renderer and an emitter
// that gives the affectors and observers particles to act on.
std::string script(const Reach& row, const char* lines) {
    // The text is built in three parts that are joined at the end: the system's head, the
    // technique with its standard renderer and emitter, and the block under test. The block comes
    // last inside the technique, so it stands after the emitter named source that several rows
    // refer to.
    const std::string block = row.block;
    std::string system = "system s\n{\n";
    // The emitter below makes 40 particles a second, about 20 in the half second that is played,
    // so a quota of 30 does not cut it off while the row's quota of 7 does. Lines of a technique
    // row are appended after these, so "material other_mat" follows "material keyword_mat".
    std::string technique = " technique t\n {\n visual_particle_quota 30\n material keyword_mat\n";
    std::string inner;
    if (block == "system") {
        // These lines stand before the technique t opens. The row for the technique keyword
        // therefore gives a system with two techniques, second and t.
        system += std::string(lines) + "\n";
    } else if (block.empty()) {
        technique += std::string(lines) + "\n";
    } else {
        // A block header may open nested blocks (a handler inside an
        // observer); they are closed in turn.
        inner = " " + block + "\n {\n" + blockPreamble(block) + lines + "\n";
        // One closing brace is written for each brace the header opened, then one for the block
        // itself. The header "observer OnTime o { on_time greater_than 0.1 handler DoAffector h"
        // holds one brace, so the loop closes the handler and the line after it closes the
        // observer.
        for (char c : block) {
            if (c == '{') inner += " }\n";
        }
        inner += " }\n";
    }
    // The Billboard renderer is left out when the row brings its own, either as the block or
    // inside technique lines. For the Box keyword the first script then has a Billboard and the
    // second has only the Box, so the comparison is between two renderers and not between one
    // renderer and two.
    if (block.rfind("renderer", 0) != 0 && std::string(lines).find("renderer ") == std::string::npos) {
        technique += " renderer Billboard\n {\n }\n";
    }
    // Only the block header is tested here, not the lines. An emitter block is thus the only
    // emitter of its technique, while the row for the emitter keyword, whose block is the
    // technique itself, keeps source and adds a second emitter beside it.
    if (block.rfind("emitter", 0) != 0) {
        // Rows refer to this emitter by its name: exclude_emitter, force_emitter and
        // enable_component all use "source". Renaming it means changing those rows as well.
        technique += " emitter Point source\n {\n emission_rate 40\n time_to_live 3\n velocity 2\n direction 0 1 0\n }\n";
    }
    return system + technique + inner + " }\n}\n";
}

// The spaces and the closing semicolon keep neighbouring numbers apart, so two different states
// cannot run together into the same text. Streams print six significant digits by default, so a
// change smaller than that does not count: 1.0000001 and 1 both appear as 1.
void put(std::ostringstream& out, const Vec3& v) { out << v.x << ' ' << v.y << ' ' << v.z << ';'; }
void put(std::ostringstream& out, const Vec4& v) { out << v.x << ' ' << v.y << ' ' << v.z << ' ' << v.w << ';'; }
void put(std::ostringstream& out, const Quaternion& q) { out << q.x << ' ' << q.y << ' ' << q.z << ' ' << q.w << ';'; }

// What a translated technique is: its settings, its renderer's settings,
// and every live particle's state.
void describe(std::ostringstream& out, PUParticleSystem3D* t) {
    // Settings are written next to the particle states because a keyword can change a setting
    // without moving a particle within the short run. Booleans may follow each other without a
    // space, since each prints as a single 0 or 1. The number of affectors is not written here;
    // each one leaves an "A" mark further down.
    out << "T " << t->getName() << ' ' << t->getParticleQuota() << ' ' << t->getEmittedEmitterQuota() << ' '
        << t->getEmittedSystemQuota() << ' ' << t->getDefaultWidth() << ' ' << t->getDefaultHeight() << ' '
        << t->getDefaultDepth() << ' ' << t->getMaxVelocity() << ' ' << t->getMaterialName() << ' '
        << t->isKeepLocal() << t->isEnabled() << ' ' << t->getEmitters().size() << ' ' << t->getObservers().size()
        << ' ' << t->getBehaviourTemplates().size() << ' ' << t->getChildrenCount() << ';';
    put(out, t->getPosition3D());
    // dynamic_cast of a null pointer gives null, so a technique with no renderer, or with one of
    // an unrelated type, simply writes nothing here. The casts that follow are separate tests and
    // not an else chain, so a renderer that matches this type and a more specific one contributes
    // both parts.
    if (auto* render = dynamic_cast<PURender*>(t->getRender())) {
        out << "R " << render->getRenderType() << ' ' << render->isDepthTest() << render->isDepthWrite() << ';';
        put(out, render->getRendererScale());
    }
    // The billboard rows are told apart by these values and not by drawn pixels. Types and origins
    // are compared as stored, which is why rows such as top_left and bottom_right need no camera
    // or picture to count as a change.
    if (auto* quad = dynamic_cast<PUParticle3DQuadRender*>(t->getRender())) {
        out << quad->getType() << ' ' << quad->getOrigin() << ' ' << quad->getRotateType() << ' '
            << quad->getTextureCoordsRows() << ' ' << quad->getTextureCoordsColumns() << ';';
        put(out, quad->getCommonDirection());
        put(out, quad->getCommonUpVector());
    }
    // An update interval of 0.5, as the rows set it, is as long as the whole run, so its effect
    // might not be seen in the particles. Reading the renderer's own values makes such a row
    // independent of how long play() lasts.
    if (auto* beam = dynamic_cast<PUBeamRender*>(t->getRender())) {
        out << beam->getMaxChainElements() << ' ' << beam->getUpdateInterval() << ' ' << beam->getDeviation() << ' '
            << beam->getNumberOfSegments() << ' ' << beam->getTexCoordDirection() << ' ' << beam->isJump()
            << beam->isUseVertexColours() << ';';
    }
    // The ribbon trail has rows in a long and a short spelling, such as ribbontrail_initial_colour
    // and initial_colour. Each spelling is played in a script of its own, so both have to arrive
    // for both rows to pass.
    if (auto* trail = dynamic_cast<PURibbonTrailRender*>(t->getRender())) {
        out << trail->getMaxChainElements() << ' ' << trail->getTrailLength() << ' ' << trail->getTrailWidth() << ' '
            << trail->isUseVertexColours() << trail->isRandomInitialColour() << ';';
        put(out, trail->getInitialColour());
        put(out, trail->getColourChange());
    }
    // The file name is enough for the mesh_name row: it shows the keyword was read whatever
    // becomes of the model itself.
    if (auto* model = dynamic_cast<PUParticle3DModelRender*>(t->getRender())) out << model->getModelFile() << ';';
    // Settings that show in the particles only in longer or moving runs.
    for (PUEmitter* e : t->getEmitters()) {
        // The mark is written for each emitter, even when none of the casts below matches, so the
        // number of emitters also shows in this part of the text.
        out << "E " << e->isKeepLocal() << e->isAutoDirection() << ';';
        // Only the minimum increment is written. The other line emitter properties, such as the
        // end point, the maximum increment and the deviation, have to show in where the particles
        // are placed.
        if (auto* line = dynamic_cast<PULineEmitter*>(e)) out << line->getMinIncrement() << ';';
        // The distribution rows differ by the stored value, so edge and heterogeneous_1 can be
        // told from the default without waiting for enough particles to reveal a pattern on the
        // mesh.
        if (auto* mesh = dynamic_cast<PUMeshSurfaceEmitter*>(e)) {
            out << mesh->getDistribution() << ';';
            put(out, mesh->getMeshScale());
        }
        // In the Slave rows the block is itself the emitter, so script() adds no emitter named
        // source and there is no master to follow. The stored names still tell whether the two
        // keywords arrived.
        if (auto* slave = dynamic_cast<PUSlaveEmitter*>(e)) {
            out << slave->getMasterTechniqueName() << ' ' << slave->getMasterEmitterName() << ';';
        }
    }
    // Affectors matched by none of the casts, as well as the properties not read here, must prove
    // themselves through the particle states below. The casts are independent of each other, so an
    // affector contributes once for every listed type it has.
    for (Particle3DAffector* a : t->getAffectors()) {
        out << "A ";
        // Friction is the only property read from this type. The rows for bouncyness,
        // collision_type and intersection are decided by how the particles move after they meet
        // the collider.
        if (auto* c = dynamic_cast<PUBaseCollider*>(a)) out << c->getFriction() << ';';
        if (auto* c = dynamic_cast<PUSphereCollider*>(a)) out << c->getRadius() << ';';
        // The two radii, here and on the next line, set a neighbourhood around a particle. Whether
        // other particles fall inside it depends on the run, so the setting itself is recorded.
        if (auto* c = dynamic_cast<PUCollisionAvoidanceAffector*>(a)) out << c->getRadius() << ';';
        if (auto* c = dynamic_cast<PUVelocityMatchingAffector*>(a)) out << c->getRadius() << ';';
        if (auto* c = dynamic_cast<PUColorAffector*>(a)) out << c->getColourOperation() << ';';
        // Only the type and the size are read. Rows for octaves, frequency, amplitude or
        // persistence set "force 5" and a world size in both scripts, so that the field pushes the
        // particles and a change in it can be seen in their motion.
        if (auto* f = dynamic_cast<PUForceFieldAffector*>(a)) {
            out << f->getForceFieldType() << ' ' << f->getForceFieldSize() << ';';
        }
        if (auto* c = dynamic_cast<PUParticle3DInterParticleCollider*>(a)) {
            out << c->getAdjustment() << ' ' << c->getInterParticleCollisionResponse() << ';';
        }
        // The end point and the deviation are read directly, while drift and time_step have no
        // entry here. Their rows therefore set an end, a deviation and, for drift, a time step in
        // both scripts, so that the affector is at work while the keyword is tested.
        if (auto* l = dynamic_cast<PULineAffector*>(a)) {
            put(out, l->getEnd());
            out << l->getMaxDeviation() << ';';
        }
        if (auto* f = dynamic_cast<PUParticleFollower*>(a)) out << f->getMaxDistance() << ' ' << f->getMinDistance() << ';';
        // Printed as 0 or 1. The rotation and speed rows have no entry here and must appear in the
        // rotation or texture fields of the particles.
        if (auto* r = dynamic_cast<PUTextureRotator*>(a)) out << r->isUseOwnRotationSpeed() << ';';
    }
    // An observer writes its mark, then its own setting if it has one here, then its handlers in
    // list order. The conditions of the other observers show only through what their handlers do
    // to the system.
    for (PUObserver* o : t->getObservers()) {
        out << "O ";
        // Whether a random observer fires depends on the numbers drawn, so its threshold is
        // recorded as well and the row does not hinge on the draws of a short run.
        if (auto* r = dynamic_cast<PUOnRandomObserver*>(o)) out << r->getThreshold() << ';';
        for (PUEventHandler* h : o->getEventHandlers()) {
            // The force_affector and pre_post rows name an affector called pull that their script
            // does not contain, so the handler has nothing to act on. The stored name and the flag
            // are what tell the two scripts apart.
            if (auto* d = dynamic_cast<PUDoAffectorEventHandler*>(h)) {
                out << d->getAffectorName() << ' ' << d->getPrePost() << ';';
            }
            if (auto* d = dynamic_cast<PUDoPlacementParticleEventHandler*>(h)) {
                // Ten digits in a fixed order, one for each inherited property. The inherit_mass
                // row, for example, has to change only the fifth digit, even if the particle that
                // caused the event and the placed one happen to have equal mass.
                out << d->inheritPosition << d->inheritDirection << d->inheritOrientation << d->inheritTimeToLive
                    << d->inheritMass << d->inheritTextureCoordinate << d->inheritColour << d->inheritParticleWidth
                    << d->inheritParticleHeight << d->inheritParticleDepth << ';';
            }
        }
    }
    // The line break ends the technique's settings; from here on each living particle takes one
    // line. The count stands in front, so a difference in the number of particles is easy to spot
    // when the two texts are compared by eye.
    out << "N " << t->getAliveParticleCount() << '\n';
    // Particles are written in the order of the active list, and that order is part of the
    // comparison. This is sound because both runs draw the same random numbers and take the same
    // steps.
    for (Particle3D* item : t->getParticlePool().getActiveDataList()) {
        // static_cast makes no check at run time, so this relies on the pool of a
        // PUParticleSystem3D holding PUParticle3D objects and nothing else.
        auto* p = static_cast<PUParticle3D*>(item);
        put(out, p->position);
        put(out, p->direction);
        put(out, p->orientation);
        put(out, p->colour);
        // These fields are where keywords without a getter above become visible: sizes, lifetimes,
        // mass, texture coordinates, rotation and event flags. A new keyword that touches a
        // particle field missing from this list would need the field added here, or its row would
        // report that nothing changed.
        out << p->lb_uv.x << ' ' << p->lb_uv.y << ' ' << p->rt_uv.x << ' ' << p->rt_uv.y << ' ' << p->width << ' '
            << p->height << ' ' << p->depth << ' ' << p->timeToLive << ' ' << p->totalTimeToLive << ' ' << p->mass
            << ' ' << p->textureCoordsCurrent << ' ' << p->zRotation << ' ' << p->zRotationSpeed << ' '
            << p->rotationSpeed << ' ' << p->behaviours.size() << ' ' << p->particleType << ' ' << p->eventFlags
            << ';';
        put(out, p->rotationAxis);
        out << '\n';
    }
}

// Translates `text`, then plays it for ten 0.05 s frames from one fixed
// random sequence, describing every technique after each frame.
std::string play(const std::string& text, const std::string& name) {
    // The seed is set again on every call, so the script without the keyword and the script with
    // it meet the same numbers. With 32-bit unsigned arithmetic the first step gives 2024 *
    // 1103515245 + 12345 modulo 2^32 = 131874305, and the value handed out is half of that,
    // 65937152. Unsigned overflow wraps by definition, so the sequence is repeatable.
    unsigned int state = 2024u;
    PURandom::setRandSource([&state]() {
        state = state * 1103515245u + 12345u;
        // The shift drops the lowest bit, which merely alternates in a generator of this kind, and
        // leaves 31 bits, so the conversion to int never gives a negative number. All users share
        // this one sequence: a keyword that causes one more draw shifts every later draw, and that
        // also counts as a change.
        return static_cast<int>((state >> 1) & 0x7fffffffu);
    });
    bool first = false;
    const PUAbstractNodeList* nodes = PUScriptCompiler::Instance()->compileText(text, name, first);
    std::ostringstream out;
    if (!nodes) return "no nodes";
    PUParticleSystem3D* root = PUParticleSystem3D::create();
    // Takes a reference for the length of this function, so the system stays alive whatever
    // happens to the current pool while frames are played. The release() after the loop gives it
    // back.
    root->retain();
    PUTranslateManager::Instance()->translateParticleSystem(root, nodes);
    // describe() sees only the techniques, so the properties of the top-level object are written
    // here, once and before the first frame. The rows of the system block for scale,
    // scale_velocity and keep_local rely on this line, and the child count shows an added
    // technique.
    out << "S " << root->getName() << ' ' << root->getScaleX() << ' ' << root->getScaleY() << ' ' << root->getScaleZ()
        << ' ' << root->getParticleSystemScaleVelocity() << ' ' << root->isKeepLocal() << ' '
        << root->getChildrenCount() << '\n';
    root->startParticleSystem();
    // Ten frames of 0.05 s make 0.5 s. That leaves room for the times used in the rows: an
    // observer waiting for more than 0.1 s can fire, an emitter with a duration of 0.1 and a
    // repeat delay of 0.3 can start again at about 0.4, and a lifetime of 0.2 can end.
    for (int frame = 0; frame < 10; ++frame) {
        mosaic::testing::stepTechniques(root, 0.05f);
        for (Node* child : root->getChildren()) {
            // Every technique is written after every frame and not only at the end, so an effect
            // that appears and is gone again before the last frame still makes the texts differ.
            // Children of other types are passed over.
            if (auto* t = dynamic_cast<PUParticleSystem3D*>(child)) describe(out, t);
        }
    }
    root->stopParticleSystem();
    root->release();
    // Clearing the pool after the release, and not leaving it to TearDown, means that what the
    // first script left there is gone before the second one is played.
    PoolManager::getInstance()->getCurrentPool()->clear();
    PURandom::setRandSource({});
    return out.str();
}

// Finds the word only where it stands alone. In "box_width 5" the search for box hits position 0,
// but the next character is an underscore, so the hit is rejected. In "radius 1\n intersection
// box" the hit follows a space and ends the text, so it counts. The word must not be empty,
// because the search position would then not move on.
bool hasWord(const std::string& text, const std::string& word) {
    size_t at = 0;
    // Underscores and digits are deliberately not boundaries, since many keywords contain others:
    // scale is part of scale_velocity and xyz_scale. Tabs are not boundaries either, so the
    // table's texts separate words with spaces and line breaks.
    auto boundary = [](char c) { return c == ' ' || c == '\n' || c == '{' || c == '}'; };
    while ((at = text.find(word, at)) != std::string::npos) {
        const bool startOk = at == 0 || boundary(text[at - 1]);
        const bool endOk = at + word.size() == text.size() || boundary(text[at + word.size()]);
        if (startOk && endOk) return true;
        // Skipping the whole hit loses nothing. A further hit starting inside it would have a
        // character of the word in front of it, which is not a boundary as long as the word
        // contains none.
        at += word.size();
    }
    return false;
}

// Turns a row's text into lines that can be compared regardless of indentation. Leading spaces go
// and blank lines are left out, so the empty text gives an empty list; trailing spaces stay and
// would make two lines unequal.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const size_t start = line.find_first_not_of(' ');
        if (start != std::string::npos) lines.push_back(line.substr(start));
    }
    return lines;
}

// For a line without a space find returns npos, and substr then yields the whole line, so a lone
// brace is its own first word.
std::string firstWord(const std::string& line) { return line.substr(0, line.find(' ')); }

// The two scripts of a row differ by the keyword only: every run of lines
// `after` adds starts with a line naming the keyword (a block it opens
// follows it), and a line `before` has instead is the same property with
// another value.
bool differsByTheKeywordOnly(const Reach& row, std::string& why) {
    // Works like a small diff that ignores order. For the keyword min, `before` has "max 6" in a
    // dyn_random block and `after` has "min 3" and "max 6"; the header, the braces and "max 6"
    // pair off, "min 3" is left as the one added line, and nothing of `before` remains, so the row
    // is accepted. The reason is written to `why` only when the answer is false.
    const std::vector<std::string> after = linesOf(row.after);
    std::vector<std::string> before = linesOf(row.before);
    // Every line counts as added until a partner is found for it in `before`.
    std::vector<bool> added(after.size(), true);
    for (size_t i = 0; i < after.size(); ++i) {
        auto found = std::find(before.begin(), before.end(), after[i]);
        if (found != before.end()) {
            added[i] = false;
            // The matched line is taken out so that it can pair only once. This matters for
            // repeated lines such as braces: two closing braces in `after` need two in `before`,
            // or one of them counts as added. What is left in `before` at the end are the lines
            // that `after` no longer has.
            before.erase(found);
        }
    }
    std::vector<std::string> runStarts;
    for (size_t i = 0; i < after.size(); ++i) {
        // Only the first line of a run of added lines is checked. In the handler row the run is
        // the handler's header, its braces and its two properties; the header names the keyword,
        // and the lines that belong to it need not.
        if (!added[i] || (i > 0 && added[i - 1])) continue;
        if (!hasWord(after[i], row.keyword)) {
            why = "the added line \"" + after[i] + "\" does not name the keyword";
            return false;
        }
        runStarts.push_back(after[i]);
    }
    // Catches a row whose two texts are the same, and also one that only takes lines away, since
    // neither has an added line to start a run.
    if (runStarts.empty()) {
        why = "nothing is added";
        return false;
    }
    // Whatever is still in `before` was dropped or replaced. In the row for point, "billboard_type
    // oriented_self" is left over and the added line is "billboard_type point"; both start with
    // billboard_type, so it is the same property with a new value. A leftover without such a
    // partner would be a second change, and the result could no longer be put down to the keyword.
    for (const std::string& replaced : before) {
        const bool counterpart = std::any_of(runStarts.begin(), runStarts.end(),
                                             [&](const std::string& s) { return firstWord(s) == firstWord(replaced); });
        if (!counterpart) {
            why = "the line \"" + replaced + "\" is dropped, not replaced by the keyword's line";
            return false;
        }
    }
    return true;
}

// clang-format off
const Reach kReaches[] = {
    // The top-level object and the technique.
    {"scale", "system", "", "scale 2 3 4"},
    {"scale_velocity", "system", "", "scale_velocity 0.5"},
    {"keep_local", "system", "", "keep_local true"},
    {"visual_particle_quota", "", "", "visual_particle_quota 7"},
    {"emitted_emitter_quota", "", "", "emitted_emitter_quota 7"},
    {"emitted_technique_quota", "", "", "emitted_technique_quota 3"},
    {"default_particle_width", "", "", "default_particle_width 7"},
    {"default_particle_height", "", "", "default_particle_height 7"},
    {"default_particle_depth", "", "", "default_particle_depth 7"},
    {"max_velocity", "", "", "max_velocity 0.5"},
    {"material", "", "", "material other_mat"},
    {"enabled", "", "", "enabled false"},
    {"position", "", "", "position 1 2 3"},
    {"technique", "system", "", "technique second\n {\n }"},
    {"renderer", "", "", "renderer Box\n {\n }"},
    {"Box", "", "", "renderer Box\n {\n }"},
    {"Sphere", "", "", "renderer Sphere\n {\n }"},
    {"emitter", "", "", "emitter Point more\n {\n emission_rate 20\n }"},
    {"affector", "", "", "affector Gravity pull\n {\n gravity 30\n }"},
    {"observer", "", "", "observer OnTime o\n {\n on_time greater_than 0.1\n handler DoScale h\n {\n scale_type time_to_live\n scale_fraction 0.5\n }\n }"},
    {"handler", "observer OnTime o", "on_time greater_than 0.1", "on_time greater_than 0.1\n handler DoScale h\n {\n scale_type time_to_live\n scale_fraction 0.5\n }"},
    {"behaviour", "", "", "behaviour Slave\n {\n }"},
    // Billboard renderer.
    {"billboard_type", "renderer Billboard", "", "billboard_type oriented_self"},
    {"oriented_common", "renderer Billboard", "", "billboard_type oriented_common"},
    {"oriented_self", "renderer Billboard", "", "billboard_type oriented_self"},
    {"oriented_shape", "renderer Billboard", "", "billboard_type oriented_shape"},
    {"perpendicular_common", "renderer Billboard", "", "billboard_type perpendicular_common"},
    {"perpendicular_self", "renderer Billboard", "", "billboard_type perpendicular_self"},
    {"point", "renderer Billboard", "billboard_type oriented_self", "billboard_type point"},
    {"billboard_origin", "renderer Billboard", "", "billboard_origin top_left"},
    {"top_left", "renderer Billboard", "", "billboard_origin top_left"},
    {"top_center", "renderer Billboard", "", "billboard_origin top_center"},
    {"top_right", "renderer Billboard", "", "billboard_origin top_right"},
    {"center_left", "renderer Billboard", "", "billboard_origin center_left"},
    {"center_right", "renderer Billboard", "", "billboard_origin center_right"},
    {"center", "renderer Billboard", "billboard_origin top_left", "billboard_origin center"},
    {"bottom_left", "renderer Billboard", "", "billboard_origin bottom_left"},
    {"bottom_center", "renderer Billboard", "", "billboard_origin bottom_center"},
    {"bottom_right", "renderer Billboard", "", "billboard_origin bottom_right"},
    {"billboard_rotation_type", "renderer Billboard", "", "billboard_rotation_type vertex"},
    {"texcoord", "renderer Billboard", "billboard_rotation_type vertex", "billboard_rotation_type texcoord"},
    {"vertex", "renderer Billboard", "billboard_rotation_type texcoord", "billboard_rotation_type vertex"},
    {"common_direction", "renderer Billboard", "", "common_direction 1 0 0"},
    {"common_up_vector", "renderer Billboard", "", "common_up_vector 1 0 0"},
    {"texture_coords_rows", "renderer Billboard", "", "texture_coords_rows 3"},
    {"texture_coords_columns", "renderer Billboard", "", "texture_coords_columns 3"},
    // Entity renderer.
    {"mesh_name", "renderer Entity", "", "mesh_name 3d/models/triangle.mesh"},
    // Beam renderer.
    {"use_vertex_colours", "renderer Beam", "", "use_vertex_colours true"},
    {"beam_vertex_colours", "renderer Beam", "", "beam_vertex_colours true"},
    {"max_elements", "renderer Beam", "", "max_elements 4"},
    {"beam_max_elements", "renderer Beam", "", "beam_max_elements 4"},
    {"update_interval", "renderer Beam", "", "update_interval 0.5"},
    {"beam_update_interval", "renderer Beam", "", "beam_update_interval 0.5"},
    {"beam_deviation", "renderer Beam", "", "beam_deviation 3"},
    {"number_of_segments", "renderer Beam", "", "number_of_segments 4"},
    {"beam_number_segments", "renderer Beam", "", "beam_number_segments 4"},
    {"beam_jump_segments", "renderer Beam", "", "beam_jump_segments true"},
    {"beam_texcoord_direction", "renderer Beam", "", "beam_texcoord_direction tcd_u"},
    {"tcd_v", "renderer Beam", "beam_texcoord_direction tcd_u", "beam_texcoord_direction tcd_v"},
    {"tcd_u", "renderer Beam", "", "beam_texcoord_direction tcd_u"},
    // Ribbon-trail renderer.
    {"ribbontrail_vertex_colours", "renderer RibbonTrail", "", "ribbontrail_vertex_colours false"},
    {"ribbontrail_max_elements", "renderer RibbonTrail", "", "ribbontrail_max_elements 4"},
    {"ribbontrail_length", "renderer RibbonTrail", "", "ribbontrail_length 50"},
    {"ribbontrail_width", "renderer RibbonTrail", "", "ribbontrail_width 3"},
    {"ribbontrail_random_initial_colour", "renderer RibbonTrail", "", "ribbontrail_random_initial_colour false"},
    {"ribbontrail_initial_colour", "renderer RibbonTrail", "", "ribbontrail_initial_colour 0.5 0.4 0.3 1"},
    {"ribbontrail_colour_change", "renderer RibbonTrail", "", "ribbontrail_colour_change 0.5 0.4 0.3 1"},
    {"random_initial_colour", "renderer RibbonTrail", "", "random_initial_colour false"},
    {"initial_colour", "renderer RibbonTrail", "", "initial_colour 0.5 0.4 0.3 1"},
    {"colour_change", "renderer RibbonTrail", "", "colour_change 0.5 0.4 0.3 1"},
    // Every emitter.
    {"direction", "emitter Point e", "", "direction 1 0 0"},
    {"orientation", "emitter Point e", "", "orientation 0.7 0.7 0 0"},
    {"range_start_orientation", "emitter Point e", "range_end_orientation 0 0 0.7 0.7", "range_start_orientation 0.7 0.7 0 0\n range_end_orientation 0 0 0.7 0.7"},
    {"range_end_orientation", "emitter Point e", "range_start_orientation 0.7 0.7 0 0", "range_start_orientation 0.7 0.7 0 0\n range_end_orientation 0 0 0.7 0.7"},
    {"start_orientation_range", "emitter Point e", "end_orientation_range 0 0 0.7 0.7", "start_orientation_range 0.7 0.7 0 0\n end_orientation_range 0 0 0.7 0.7"},
    {"end_orientation_range", "emitter Point e", "start_orientation_range 0.7 0.7 0 0", "start_orientation_range 0.7 0.7 0 0\n end_orientation_range 0 0 0.7 0.7"},
    {"duration", "emitter Point e", "", "duration 0.2"},
    {"repeat_delay", "emitter Point e", "duration 0.1", "duration 0.1\n repeat_delay 0.3"},
    {"emits", "emitter Point e", "", "emits emitter_particle second"},
    {"emitter_particle", "emitter Point e", "", "emits emitter_particle second"},
    {"visual_particle", "emitter Point e", "emits emitter_particle second", "emits visual_particle"},
    {"angle", "emitter Point e", "", "angle 40"},
    {"emission_rate", "emitter Point e", "", "emission_rate 7"},
    {"time_to_live", "emitter Point e", "", "time_to_live 0.2"},
    {"mass", "emitter Point e", "", "mass 3"},
    {"velocity", "emitter Point e", "", "velocity 5"},
    {"start_texture_coords", "emitter Point e", "end_texture_coords 5", "start_texture_coords 2\n end_texture_coords 5"},
    {"end_texture_coords", "emitter Point e", "start_texture_coords 2", "start_texture_coords 2\n end_texture_coords 5"},
    {"start_texture_coords_range", "emitter Point e", "end_texture_coords_range 5", "start_texture_coords_range 2\n end_texture_coords_range 5"},
    {"end_texture_coords_range", "emitter Point e", "start_texture_coords_range 2", "start_texture_coords_range 2\n end_texture_coords_range 5"},
    {"texture_coords", "emitter Point e", "", "texture_coords 3"},
    {"start_colour_range", "emitter Point e", "end_colour_range 1 0.5 0.2 1", "start_colour_range 0 0 0 1\n end_colour_range 1 0.5 0.2 1"},
    {"end_colour_range", "emitter Point e", "start_colour_range 0 0 0 1", "start_colour_range 0 0 0 1\n end_colour_range 1 0.5 0.2 1"},
    {"colour", "emitter Point e", "", "colour 0.2 0.3 0.4 1"},
    {"all_particle_dimensions", "emitter Point e", "", "all_particle_dimensions 4"},
    {"particle_width", "emitter Point e", "", "particle_width 4"},
    {"particle_height", "emitter Point e", "", "particle_height 4"},
    {"particle_depth", "emitter Point e", "", "particle_depth 4"},
    {"auto_direction", "emitter Box e", "", "auto_direction true"},
    {"force_emission", "emitter Point e", "", "force_emission true"},
    {"keep_local", "emitter Point e", "position 1 0 0", "position 1 0 0\n keep_local true"},
    {"dyn_random", "emitter Point e", "", "velocity dyn_random\n {\n min 3\n max 6\n }"},
    {"min", "emitter Point e", "velocity dyn_random\n {\n max 6\n }", "velocity dyn_random\n {\n min 3\n max 6\n }"},
    {"max", "emitter Point e", "velocity dyn_random\n {\n min 3\n }", "velocity dyn_random\n {\n min 3\n max 6\n }"},
    {"dyn_curved_linear", "emitter Point e", "", "velocity dyn_curved_linear\n {\n control_point 0 1\n control_point 1 6\n }"},
    {"dyn_curved_spline", "emitter Point e", "", "velocity dyn_curved_spline\n {\n control_point 0 1\n control_point 0.2 6\n control_point 1 0\n }"},
    {"control_point", "emitter Point e", "velocity dyn_curved_linear\n {\n }", "velocity dyn_curved_linear\n {\n control_point 0 1\n control_point 1 6\n }"},
    {"dyn_oscillate", "emitter Point e", "", "velocity dyn_oscillate\n {\n oscillate_frequency 3\n oscillate_amplitude 2\n oscillate_base 3\n }"},
    {"oscillate_frequency", "emitter Point e", "velocity dyn_oscillate\n {\n oscillate_amplitude 2\n oscillate_base 3\n }", "velocity dyn_oscillate\n {\n oscillate_frequency 3\n oscillate_amplitude 2\n oscillate_base 3\n }"},
    {"oscillate_amplitude", "emitter Point e", "velocity dyn_oscillate\n {\n oscillate_frequency 3\n }", "velocity dyn_oscillate\n {\n oscillate_frequency 3\n oscillate_amplitude 2\n }"},
    {"oscillate_base", "emitter Point e", "velocity dyn_oscillate\n {\n oscillate_frequency 3\n }", "velocity dyn_oscillate\n {\n oscillate_frequency 3\n oscillate_base 2\n }"},
    {"oscillate_phase", "emitter Point e", "velocity dyn_oscillate\n {\n oscillate_frequency 3\n }", "velocity dyn_oscillate\n {\n oscillate_frequency 3\n oscillate_phase 1\n }"},
    {"oscillate_type", "emitter Point e", "velocity dyn_oscillate\n {\n oscillate_frequency 3\n }", "velocity dyn_oscillate\n {\n oscillate_frequency 3\n oscillate_type square\n }"},
    {"square", "emitter Point e", "velocity dyn_oscillate\n {\n oscillate_frequency 3\n }", "velocity dyn_oscillate\n {\n oscillate_frequency 3\n oscillate_type square\n }"},
    {"sine", "emitter Point e", "velocity dyn_oscillate\n {\n oscillate_frequency 3\n oscillate_type square\n }", "velocity dyn_oscillate\n {\n oscillate_frequency 3\n oscillate_type sine\n }"},
    // Emitter kinds.
    {"box_width", "emitter Box e", "", "box_width 5"},
    {"box_height", "emitter Box e", "", "box_height 5"},
    {"box_depth", "emitter Box e", "", "box_depth 5"},
    {"box_em_width", "emitter Box e", "", "box_em_width 5"},
    {"box_em_height", "emitter Box e", "", "box_em_height 5"},
    {"box_em_depth", "emitter Box e", "", "box_em_depth 5"},
    {"radius", "emitter Circle e", "", "radius 5"},
    {"circle_em_radius", "emitter Circle e", "", "circle_em_radius 5"},
    {"step", "emitter Circle e", "emit_random false", "emit_random false\n step 0.5"},
    {"circle_em_step", "emitter Circle e", "emit_random false", "emit_random false\n circle_em_step 0.5"},
    {"circle_em_angle", "emitter Circle e", "emit_random false", "emit_random false\n circle_em_angle 45"},
    {"emit_random", "emitter Circle e", "", "emit_random false"},
    {"circle_em_random", "emitter Circle e", "", "circle_em_random false"},
    {"normal", "emitter Circle e", "", "normal 1 0 0"},
    {"circle_em_normal", "emitter Circle e", "", "circle_em_normal 1 0 0"},
    {"end", "emitter Line e", "", "end 5 0 0"},
    {"line_em_end", "emitter Line e", "", "line_em_end 5 0 0"},
    {"max_increment", "emitter Line e", "end 5 0 0\n min_increment 1", "end 5 0 0\n min_increment 1\n max_increment 3"},
    {"line_em_max_increment", "emitter Line e", "end 5 0 0\n min_increment 1", "end 5 0 0\n min_increment 1\n line_em_max_increment 3"},
    {"min_increment", "emitter Line e", "end 5 0 0", "end 5 0 0\n min_increment 1"},
    {"line_em_min_increment", "emitter Line e", "end 5 0 0", "end 5 0 0\n line_em_min_increment 1"},
    {"max_deviation", "emitter Line e", "end 5 0 0", "end 5 0 0\n max_deviation 2"},
    {"line_em_max_deviation", "emitter Line e", "end 5 0 0", "end 5 0 0\n line_em_max_deviation 2"},
    {"mesh_surface_mesh_name", "emitter MeshSurface e", "", "mesh_surface_mesh_name 3d/models/quad.obj"},
    {"mesh_surface_scale", "emitter MeshSurface e", "mesh_name 3d/models/quad.obj", "mesh_surface_scale 3 3 3\n mesh_name 3d/models/quad.obj"},
    {"mesh_surface_distribution", "emitter MeshSurface e", "mesh_name 3d/models/quad.obj", "mesh_name 3d/models/quad.obj\n mesh_surface_distribution edge"},
    {"edge", "emitter MeshSurface e", "mesh_name 3d/models/quad.obj", "mesh_name 3d/models/quad.obj\n mesh_surface_distribution edge"},
    {"heterogeneous_1", "emitter MeshSurface e", "mesh_name 3d/models/quad.obj", "mesh_name 3d/models/quad.obj\n mesh_surface_distribution heterogeneous_1"},
    {"heterogeneous_2", "emitter MeshSurface e", "mesh_name 3d/models/quad.obj", "mesh_name 3d/models/quad.obj\n mesh_surface_distribution heterogeneous_2"},
    {"homogeneous", "emitter MeshSurface e", "mesh_name 3d/models/quad.obj\n mesh_surface_distribution edge", "mesh_name 3d/models/quad.obj\n mesh_surface_distribution homogeneous"},
    {"add_position", "emitter Position e", "", "add_position 1 2 3"},
    {"random_position", "emitter Position e", "add_position 1 2 3\n add_position 4 5 6", "add_position 1 2 3\n add_position 4 5 6\n random_position false"},
    {"sphere_surface_em_radius", "emitter SphereSurface e", "", "sphere_surface_em_radius 5"},
    {"master_technique_name", "emitter Slave e", "master_emitter_name source", "master_technique_name t\n master_emitter_name source"},
    {"master_emitter_name", "emitter Slave e", "master_technique_name t", "master_technique_name t\n master_emitter_name source"},
    // Every affector.
    {"mass_affector", "affector Gravity a", "gravity 30\n position 0 -5 0", "gravity 30\n position 0 -5 0\n mass_affector 3"},
    {"exclude_emitter", "affector LinearForce a", "force_vector 0 -9 0", "force_vector 0 -9 0\n exclude_emitter source"},
    {"affect_specialisation", "affector Scale a", "xyz_scale 2", "xyz_scale 2\n affect_specialisation special_ttl_decrease"},
    {"special_ttl_decrease", "affector Scale a", "xyz_scale 2", "xyz_scale 2\n affect_specialisation special_ttl_decrease"},
    {"special_ttl_increase", "affector Scale a", "xyz_scale 2", "xyz_scale 2\n affect_specialisation special_ttl_increase"},
    {"special_default", "affector Scale a", "xyz_scale 2\n affect_specialisation special_ttl_increase", "xyz_scale 2\n affect_specialisation special_default"},
    // Affector kinds.
    {"resize", "affector Align a", "", "resize true"},
    {"align_aff_resize", "affector Align a", "", "align_aff_resize true"},
    {"box_collider_width", "affector BoxCollider a", "", "box_collider_width 0.5"},
    {"box_collider_height", "affector BoxCollider a", "", "box_collider_height 0.5"},
    {"box_collider_depth", "affector BoxCollider a", "", "box_collider_depth 0.5"},
    {"inner_collision", "affector BoxCollider a", "box_collider_width 20\n box_collider_height 20\n box_collider_depth 20", "box_collider_width 20\n box_collider_height 20\n box_collider_depth 20\n inner_collision true"},
    {"friction", "affector PlaneCollider a", "normal 0 -1 0\n position 0 0.3 0", "normal 0 -1 0\n position 0 0.3 0\n friction 0.5"},
    {"collision_friction", "affector PlaneCollider a", "normal 0 -1 0\n position 0 0.3 0", "normal 0 -1 0\n position 0 0.3 0\n collision_friction 0.5"},
    {"bouncyness", "affector PlaneCollider a", "normal 0 -1 0\n position 0 0.3 0", "normal 0 -1 0\n position 0 0.3 0\n bouncyness 0.2"},
    {"collision_bouncyness", "affector PlaneCollider a", "normal 0 -1 0\n position 0 0.3 0", "normal 0 -1 0\n position 0 0.3 0\n collision_bouncyness 0.2"},
    {"intersection", "affector SphereCollider a", "radius 1", "radius 1\n intersection box"},
    {"collision_intersection", "affector SphereCollider a", "radius 1", "radius 1\n collision_intersection box"},
    {"box", "affector SphereCollider a", "radius 1", "radius 1\n intersection box"},
    {"collision_type", "affector PlaneCollider a", "normal 0 -1 0\n position 0 0.3 0", "normal 0 -1 0\n position 0 0.3 0\n collision_type flow"},
    {"flow", "affector PlaneCollider a", "normal 0 -1 0\n position 0 0.3 0", "normal 0 -1 0\n position 0 0.3 0\n collision_type flow"},
    {"bounce", "affector PlaneCollider a", "normal 0 -1 0\n position 0 0.3 0\n collision_type flow", "normal 0 -1 0\n position 0 0.3 0\n collision_type bounce"},
    {"plane_collider_normal", "affector PlaneCollider a", "position 0 0.3 0", "position 0 0.3 0\n plane_collider_normal 0 -1 0"},
    {"sphere_collider_radius", "affector SphereCollider a", "", "sphere_collider_radius 1"},
    {"avoidance_radius", "affector CollisionAvoidance a", "", "avoidance_radius 5"},
    {"time_colour", "affector Colour a", "", "time_colour 0 1 0 0 1"},
    {"colour_aff_time_colour", "affector Colour a", "", "colour_aff_time_colour 0 1 0 0 1"},
    {"colour_operation", "affector Colour a", "time_colour 0 0.5 0.5 0.5 1", "time_colour 0 0.5 0.5 0.5 1\n colour_operation multiply"},
    {"multiply", "affector Colour a", "time_colour 0 0.5 0.5 0.5 1", "time_colour 0 0.5 0.5 0.5 1\n colour_operation multiply"},
    {"set", "affector Colour a", "time_colour 0 0.5 0.5 0.5 1\n colour_operation multiply", "time_colour 0 0.5 0.5 0.5 1\n colour_operation set"},
    {"force_vector", "affector LinearForce a", "", "force_vector 0 -9 0"},
    {"force_aff_vector", "affector LinearForce a", "", "force_aff_vector 0 -9 0"},
    {"force_application", "affector LinearForce a", "force_vector 0 -9 0", "force_vector 0 -9 0\n force_application average"},
    {"force_aff_application", "affector LinearForce a", "force_vector 0 -9 0", "force_vector 0 -9 0\n force_aff_application average"},
    {"average", "affector LinearForce a", "force_vector 0 -9 0", "force_vector 0 -9 0\n force_application average"},
    {"add", "affector LinearForce a", "force_vector 0 -9 0\n force_application average", "force_vector 0 -9 0\n force_application add"},
    {"forcefield_type", "affector ForceField a", "force 5\n forcefield_size 8\n worldsize 20 20 20", "force 5\n forcefield_size 8\n worldsize 20 20 20\n forcefield_type matrix"},
    {"matrix", "affector ForceField a", "force 5\n forcefield_size 8\n worldsize 20 20 20", "force 5\n forcefield_size 8\n worldsize 20 20 20\n forcefield_type matrix"},
    {"realtime", "affector ForceField a", "force 5\n forcefield_size 8\n worldsize 20 20 20\n forcefield_type matrix", "force 5\n forcefield_size 8\n worldsize 20 20 20\n forcefield_type realtime"},
    {"delta", "affector ForceField a", "force 5\n worldsize 20 20 20", "force 5\n worldsize 20 20 20\n delta 0.5"},
    {"force", "affector ForceField a", "worldsize 20 20 20", "worldsize 20 20 20\n force 5"},
    {"octaves", "affector ForceField a", "force 5\n worldsize 20 20 20", "force 5\n worldsize 20 20 20\n octaves 1"},
    {"frequency", "affector ForceField a", "force 5\n worldsize 20 20 20", "force 5\n worldsize 20 20 20\n frequency 3"},
    {"amplitude", "affector ForceField a", "force 5\n worldsize 20 20 20", "force 5\n worldsize 20 20 20\n amplitude 3"},
    {"persistence", "affector ForceField a", "force 5\n worldsize 20 20 20", "force 5\n worldsize 20 20 20\n persistence 0.2"},
    {"forcefield_size", "affector ForceField a", "force 5\n worldsize 20 20 20", "force 5\n worldsize 20 20 20\n forcefield_size 8"},
    {"worldsize", "affector ForceField a", "force 5", "force 5\n worldsize 3 3 3"},
    {"ignore_negative_x", "affector ForceField a", "force 5\n worldsize 20 20 20", "force 5\n worldsize 20 20 20\n ignore_negative_x true"},
    {"ignore_negative_y", "affector ForceField a", "force 5\n worldsize 20 20 20", "force 5\n worldsize 20 20 20\n ignore_negative_y true"},
    {"ignore_negative_z", "affector ForceField a", "force 5\n worldsize 20 20 20", "force 5\n worldsize 20 20 20\n ignore_negative_z true"},
    {"movement", "affector ForceField a", "force 5\n worldsize 20 20 20\n movement_frequency 3", "force 5\n worldsize 20 20 20\n movement_frequency 3\n movement 4 4 4"},
    {"movement_frequency", "affector ForceField a", "force 5\n worldsize 20 20 20\n movement 4 4 4", "force 5\n worldsize 20 20 20\n movement 4 4 4\n movement_frequency 3"},
    {"rotation_axis", "affector GeometryRotator a", "rotation_speed 2", "rotation_speed 2\n rotation_axis 1 0 0"},
    {"geom_rot_axis", "affector GeometryRotator a", "rotation_speed 2", "rotation_speed 2\n geom_rot_axis 1 0 0"},
    {"rotation_speed", "affector GeometryRotator a", "", "rotation_speed 2"},
    {"geom_rot_rotation_speed", "affector GeometryRotator a", "", "geom_rot_rotation_speed 2"},
    {"use_own_rotation", "affector GeometryRotator a", "", "use_own_rotation true"},
    {"geom_rot_use_own_rotation", "affector GeometryRotator a", "", "geom_rot_use_own_rotation true"},
    {"gravity", "affector Gravity a", "position 0 -5 0", "position 0 -5 0\n gravity 30"},
    {"adjustment", "affector InterParticleCollider a", "", "adjustment 3"},
    {"ip_adjustment", "affector InterParticleCollider a", "", "ip_adjustment 3"},
    {"collision_response", "affector InterParticleCollider a", "", "collision_response angle_based_velocity"},
    {"ip_collision_response", "affector InterParticleCollider a", "", "ip_collision_response angle_based_velocity"},
    {"angle_based_velocity", "affector InterParticleCollider a", "", "collision_response angle_based_velocity"},
    {"average_velocity", "affector InterParticleCollider a", "collision_response angle_based_velocity", "collision_response average_velocity"},
    {"acceleration", "affector Jet a", "", "acceleration 3"},
    {"jet_aff_accel", "affector Jet a", "", "jet_aff_accel 3"},
    {"drift", "affector Line a", "end 5 0 0\n time_step 0.05\n max_deviation 1", "end 5 0 0\n time_step 0.05\n max_deviation 1\n drift 0.5"},
    {"line_aff_drift", "affector Line a", "end 5 0 0\n time_step 0.05\n max_deviation 1", "end 5 0 0\n time_step 0.05\n max_deviation 1\n line_aff_drift 0.5"},
    {"line_aff_end", "affector Line a", "time_step 0.05\n max_deviation 1", "time_step 0.05\n max_deviation 1\n line_aff_end 5 0 0"},
    {"line_aff_time_step", "affector Line a", "end 5 0 0\n max_deviation 1", "end 5 0 0\n max_deviation 1\n line_aff_time_step 0.02"},
    {"time_step", "affector Line a", "end 5 0 0\n max_deviation 1", "end 5 0 0\n max_deviation 1\n time_step 0.02"},
    {"line_aff_max_deviation", "affector Line a", "end 5 0 0\n time_step 0.05", "end 5 0 0\n time_step 0.05\n line_aff_max_deviation 2"},
    {"follower_max_distance", "affector ParticleFollower a", "", "follower_max_distance 0.01"},
    {"max_distance", "affector ParticleFollower a", "", "max_distance 0.01"},
    {"follower_min_distance", "affector ParticleFollower a", "", "follower_min_distance 50"},
    {"min_distance", "affector ParticleFollower a", "", "min_distance 50"},
    {"path_follower_point", "affector PathFollower a", "", "path_follower_point 0 0 0\n path_follower_point 5 5 0"},
    {"rand_aff_max_deviation_x", "affector Randomiser a", "", "rand_aff_max_deviation_x 3"},
    {"rand_aff_max_deviation_y", "affector Randomiser a", "", "rand_aff_max_deviation_y 3"},
    {"rand_aff_max_deviation_z", "affector Randomiser a", "", "rand_aff_max_deviation_z 3"},
    {"max_deviation_x", "affector Randomiser a", "", "max_deviation_x 3"},
    {"max_deviation_y", "affector Randomiser a", "", "max_deviation_y 3"},
    {"max_deviation_z", "affector Randomiser a", "", "max_deviation_z 3"},
    {"rand_aff_time_step", "affector Randomiser a", "max_deviation_x 3", "max_deviation_x 3\n rand_aff_time_step 0.2"},
    {"rand_aff_direction", "affector Randomiser a", "max_deviation_x 3", "max_deviation_x 3\n rand_aff_direction false"},
    {"use_direction", "affector Randomiser a", "max_deviation_x 3", "max_deviation_x 3\n use_direction false"},
    {"xyz_scale", "affector Scale a", "", "xyz_scale 2"},
    {"x_scale", "affector Scale a", "", "x_scale 2"},
    {"y_scale", "affector Scale a", "", "y_scale 2"},
    {"z_scale", "affector Scale a", "", "z_scale 2"},
    {"since_start_system", "affector Scale a", "xyz_scale dyn_curved_linear\n {\n control_point 0 1\n control_point 1 5\n }", "xyz_scale dyn_curved_linear\n {\n control_point 0 1\n control_point 1 5\n }\n since_start_system true"},
    {"velocity_scale", "affector ScaleVelocity a", "", "velocity_scale 3"},
    {"stop_at_flip", "affector ScaleVelocity a", "velocity_scale -30", "velocity_scale -30\n stop_at_flip true"},
    {"sinef_aff_frequency_min", "affector SineForce a", "force_vector 0 -9 0\n max_frequency 1", "force_vector 0 -9 0\n max_frequency 1\n sinef_aff_frequency_min 0.5"},
    {"min_frequency", "affector SineForce a", "force_vector 0 -9 0\n max_frequency 1", "force_vector 0 -9 0\n max_frequency 1\n min_frequency 0.5"},
    {"sinef_aff_frequency_max", "affector SineForce a", "force_vector 0 -9 0", "force_vector 0 -9 0\n sinef_aff_frequency_max 5"},
    {"max_frequency", "affector SineForce a", "force_vector 0 -9 0", "force_vector 0 -9 0\n max_frequency 5"},
    {"time_step_animation", "affector TextureAnimator a", "texture_coords_end 5", "texture_coords_end 5\n time_step_animation 0.02"},
    {"texture_coords_start", "affector TextureAnimator a", "texture_coords_end 5", "texture_coords_end 5\n texture_coords_start 2"},
    {"texture_coords_end", "affector TextureAnimator a", "", "texture_coords_end 5"},
    {"start_texture_coords_range", "affector TextureAnimator a", "texture_coords_end 5", "texture_coords_end 5\n start_texture_coords_range 2"},
    {"end_texture_coords_range", "affector TextureAnimator a", "", "end_texture_coords_range 5"},
    {"texture_animation_type", "affector TextureAnimator a", "texture_coords_end 2", "texture_coords_end 2\n texture_animation_type up_down"},
    {"up_down", "affector TextureAnimator a", "texture_coords_end 2", "texture_coords_end 2\n texture_animation_type up_down"},
    {"random", "affector TextureAnimator a", "texture_coords_end 2", "texture_coords_end 2\n texture_animation_type random"},
    {"loop", "affector TextureAnimator a", "texture_coords_end 2\n texture_animation_type up_down", "texture_coords_end 2\n texture_animation_type loop"},
    {"texture_start_random", "affector TextureAnimator a", "texture_coords_end 5", "texture_coords_end 5\n texture_start_random true"},
    {"rotation", "affector TextureRotator a", "", "rotation 1"},
    {"tex_rot_rotation", "affector TextureRotator a", "", "tex_rot_rotation 1"},
    {"tex_rot_speed", "affector TextureRotator a", "", "tex_rot_speed 3"},
    {"tex_rot_use_own_rotation", "affector TextureRotator a", "", "tex_rot_use_own_rotation true"},
    {"velocity_matching_radius", "affector VelocityMatching a", "", "velocity_matching_radius 50"},
    {"vortex_aff_vector", "affector Vortex a", "rotation_speed 2", "rotation_speed 2\n vortex_aff_vector 1 0 0"},
    {"vortex_aff_speed", "affector Vortex a", "", "vortex_aff_speed 2"},
    // Observers.
    {"enabled", "observer OnTime o", "on_time greater_than 0.1", "on_time greater_than 0.1\n enabled false"},
    {"observe_particle_type", "observer OnCount o", "count_threshold greater_than 2", "count_threshold greater_than 2\n observe_particle_type emitter_particle"},
    {"observe_interval", "observer OnTime o", "on_time greater_than 0.1", "on_time greater_than 0.1\n observe_interval 0.3"},
    {"observe_until_event", "observer OnTime o", "on_time greater_than 0.1", "on_time greater_than 0.1\n observe_until_event true"},
    {"count_threshold", "observer OnCount o", "", "count_threshold greater_than 2"},
    {"greater_than", "observer OnCount o", "count_threshold less_than 2", "count_threshold greater_than 2"},
    {"less_than", "observer OnCount o", "count_threshold greater_than 2", "count_threshold less_than 2"},
    {"equals", "observer OnCount o", "count_threshold greater_than 2", "count_threshold equals 2"},
    {"event_flag", "observer OnEventFlag o", "", "event_flag 2"},
    {"position_x", "observer OnPosition o", "", "position_x greater_than 0.1"},
    {"position_y", "observer OnPosition o", "", "position_y greater_than 0.1"},
    {"position_z", "observer OnPosition o", "", "position_z less_than 0.1"},
    {"random_threshold", "observer OnRandom o", "", "random_threshold 0.2"},
    {"on_time", "observer OnTime o", "", "on_time greater_than 0.1"},
    {"velocity_threshold", "observer OnVelocity o", "", "velocity_threshold greater_than 1"},
    // Event handlers, inside an observer that fires after 0.1 s.
    {"force_affector", "observer OnTime o\n {\n on_time greater_than 0.1\n handler DoAffector h", "", "force_affector pull"},
    {"pre_post", "observer OnTime o\n {\n on_time greater_than 0.1\n handler DoAffector h", "force_affector pull", "force_affector pull\n pre_post true"},
    {"enable_component", "observer OnTime o\n {\n on_time greater_than 0.1\n handler DoEnableComponent h", "", "enable_component emitter_component source false"},
    {"emitter_component", "observer OnTime o\n {\n on_time greater_than 0.1\n handler DoEnableComponent h", "", "enable_component emitter_component source false"},
    {"technique_component", "observer OnTime o\n {\n on_time greater_than 0.1\n handler DoEnableComponent h", "", "enable_component technique_component t false"},
    {"force_emitter", "observer OnTime o\n {\n on_time greater_than 0.1\n handler DoPlacementParticle h", "", "force_emitter source"},
    {"number_of_particles", "observer OnTime o\n {\n on_time greater_than 0.1\n handler DoPlacementParticle h", "force_emitter source", "force_emitter source\n number_of_particles 3"},
    {"inherit_position", "observer OnTime o\n {\n on_time greater_than 0.1\n handler DoPlacementParticle h", "force_emitter source", "force_emitter source\n inherit_position false"},
    {"inherit_direction", "observer OnTime o\n {\n on_time greater_than 0.1\n handler DoPlacementParticle h", "force_emitter source", "force_emitter source\n inherit_direction true"},
    {"inherit_orientation", "observer OnTime o\n {\n on_time greater_than 0.1\n handler DoPlacementParticle h", "force_emitter source", "force_emitter source\n inherit_orientation true"},
    {"inherit_time_to_live", "observer OnTime o\n {\n on_time greater_than 0.1\n handler DoPlacementParticle h", "force_emitter source", "force_emitter source\n inherit_time_to_live true"},
    {"inherit_mass", "observer OnTime o\n {\n on_time greater_than 0.1\n handler DoPlacementParticle h", "force_emitter source", "force_emitter source\n inherit_mass true"},
    {"inherit_texture_coord", "observer OnTime o\n {\n on_time greater_than 0.1\n handler DoPlacementParticle h", "force_emitter source", "force_emitter source\n inherit_texture_coord true"},
    {"inherit_colour", "observer OnTime o\n {\n on_time greater_than 0.1\n handler DoPlacementParticle h", "force_emitter source", "force_emitter source\n inherit_colour true"},
    {"inherit_width", "observer OnTime o\n {\n on_time greater_than 0.1\n handler DoPlacementParticle h", "force_emitter source", "force_emitter source\n inherit_width true"},
    {"inherit_height", "observer OnTime o\n {\n on_time greater_than 0.1\n handler DoPlacementParticle h", "force_emitter source", "force_emitter source\n inherit_height true"},
    {"inherit_depth", "observer OnTime o\n {\n on_time greater_than 0.1\n handler DoPlacementParticle h", "force_emitter source", "force_emitter source\n inherit_depth true"},
    {"scale_fraction", "observer OnTime o\n {\n on_time greater_than 0.1\n handler DoScale h", "scale_type time_to_live", "scale_type time_to_live\n scale_fraction 0.3"},
    {"scale_type", "observer OnTime o\n {\n on_time greater_than 0.1\n handler DoScale h", "scale_fraction 0.3", "scale_fraction 0.3\n scale_type velocity"},
    {"st_velocity", "observer OnTime o\n {\n on_time greater_than 0.1\n handler DoScale h", "scale_fraction 0.3", "scale_fraction 0.3\n scale_type st_velocity"},
    {"st_time_to_live", "observer OnTime o\n {\n on_time greater_than 0.1\n handler DoScale h", "scale_fraction 0.3\n scale_type velocity", "scale_fraction 0.3\n scale_type st_time_to_live"},
    {"time_to_live", "observer OnTime o\n {\n on_time greater_than 0.1\n handler DoScale h", "scale_fraction 0.3\n scale_type velocity", "scale_fraction 0.3\n scale_type time_to_live"},
    {"velocity", "observer OnTime o\n {\n on_time greater_than 0.1\n handler DoScale h", "scale_fraction 0.3", "scale_fraction 0.3\n scale_type velocity"},
};
// clang-format on

class KeywordReach : public ::testing::TestWithParam<Reach> {
protected:
    void SetUp() override {
        // Stands first because the rest of the test depends on the harness.
        MOSAIC_REQUIRE_SCENE_GL(harness);
        // Two materials the technique rows name.
        for (const char* name : {"keyword_mat", "other_mat"}) {
            // The new object starts with a reference that belongs to this function, and release()
            // gives it up after the cache has been handed the material. From then on the material
            // lives by the reference the cache holds.
            auto* material = new PUMaterial();
            material->name = name;
            PUMaterialCache::Instance()->addMaterial(material);
            material->release();
        }
    }
    void TearDown() override {
        // The cache is a singleton that outlives the test, so it is emptied here; each row then
        // starts with just the two materials that SetUp adds.
        PUMaterialCache::Instance()->clear();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    // As a member it is built before SetUp runs and destroyed after TearDown, so the materials and
    // pooled objects are cleared while it still exists. The rows compare settings and particle
    // states and not an image, which is why it can be this small.
    mosaic::testing::SceneRenderHarness harness{16, 16};
};

// The keyword, in the smallest script that uses it, reaches the translator
// of its block and changes the translated system.
TEST_P(KeywordReach, ChangesTheTranslatedSystem) {
    const Reach& row = GetParam();
    // Looks at the row's own lines and not at what script() adds around them. The preamble of an
    // emitter already has a velocity, so that row tests whether the further line with a new value
    // is taken up. A row that fails this check or the next one ends here, before any script is
    // compiled.
    ASSERT_FALSE(hasWord(row.before, row.keyword)) << row.keyword;
    std::string why;
    ASSERT_TRUE(differsByTheKeywordOnly(row, why)) << row.keyword << ": " << why;
    static int counter = 0;
    // The counter lives as long as the process and the letters a and b tell the two scripts of a
    // row apart, so no two scripts share a name. The first row to run uses reach/1a.pu and
    // reach/1b.pu; with a test filter the number is therefore not the row's index.
    const std::string name = "reach/" + std::to_string(++counter);
    ::testing::internal::CaptureStdout();
    // Both plays run inside one capture of the standard output, and the captured text is thrown
    // away, so messages printed on the way do not clutter the results of the table's many rows.
    const std::string without = play(script(row, row.before), name + "a.pu");
    const std::string with = play(script(row, row.after), name + "b.pu");
    ::testing::internal::GetCapturedStdout();
    // On failure the message carries the complete script with the keyword, so the case can be
    // replayed without putting the row together by hand.
    EXPECT_NE(with, without) << row.keyword << " in " << row.block << " changed nothing:\n" << script(row, row.after);
}

// Builds the name a row has in the test list: keyword, block and index. The first row becomes
// scale_in_system_0, and the fourth, whose block is empty, visual_particle_quota_in_technique_3.
std::string reachName(const ::testing::TestParamInfo<Reach>& info) {
    std::string block = info.param.block;
    // Headers that open nested blocks span several lines, and only the first goes into the name:
    // the pre_post row reads "in_observer_OnTime_o". If there is no line break, find returns npos
    // and the whole header stays.
    block = block.substr(0, block.find('\n'));
    std::string name = std::string(info.param.keyword) + "_in_" + (block.empty() ? "technique" : block);
    for (char& c : name) {
        // Test names may not contain spaces or punctuation, so anything but letters and digits
        // becomes an underscore. The cast is needed because isalnum is undefined for negative
        // values, which a plain char can have.
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    // The index keeps names unique even if two rows agree in keyword and first header line. It
    // also means that inserting a row changes the names of all rows after it, which matters to
    // anyone who selects tests by full name.
    return name + "_" + std::to_string(info.index);
}

// Turns every row into a test of its own, so one failing keyword does not hide the others and a
// single row can be run alone.
INSTANTIATE_TEST_SUITE_P(Table, KeywordReach, mosaic_params::ValuesIn(kReaches), reachName);

// The words that no translator reads: the features of other engines this
// one does not have (level of detail, soft particles, lights, physics,
// vertex emitters, scene nodes), and the technique's words kept only for
// scripts written for them. They are read and dropped, as the table says.
const std::set<std::string>& droppedWords() {
    // Built on the first call and shared afterwards, so the lookups in the coverage loop do not
    // build the set again. These words are only accounted for and not played. When a translator
    // starts to read one of them, it has to leave this list and get a row, since being in both
    // places fails the coverage test.
    static const std::set<std::string> words = {
        "group_mask", "number_of_iterations", "speed", "distance_threshold", "increase", "iteration_interval",
        "nonvisible_update_timeout", "fixed_timeout", "lod_distances", "main_camera_name", "smooth_lod",
        "fast_forward", "scale_time", "tight_bounding_box", "category", "render_queue_group", "sorting",
        "texture_coords_define", "texture_coords_set", "use_soft_particles", "soft_particles_contrast_power",
        "soft_particles_scale", "soft_particles_delta", "extern", "attachable_distance_threshold", "point_rendering",
        "accurate_facing", "entity_renderer_mesh_name", "entity_orientation_type", "ent_oriented_self",
        "ent_oriented_self_mirrored", "ent_oriented_shape", "light_renderer_light_type", "light_renderer_queue_group",
        "light_renderer_specular", "light_renderer_att_range", "light_renderer_att_constant",
        "light_renderer_att_linear", "light_renderer_att_quadratic", "light_renderer_spot_inner",
        "light_renderer_spot_outer", "light_renderer_falloff", "light_renderer_powerscale", "spot", "flash_frequency",
        "flash_length", "flash_random", "vertex_em_step", "vertex_em_segments", "vertex_em_iterations",
        "vertex_em_mesh_name", "none", "physx_shape", "physx_actor_group", "physx_shape_group", "physx_group_mask",
        "physx_angular_velocity", "physx_angular_damping", "physx_material_index", "shape", "actor_group",
        "shape_group", "angular_velocity", "angular_damping", "material_index", "Capsule", "rest_particles_per_meter",
        "rest_density", "kernel_radius_multiplier", "motion_limit_multiplier", "collision_distance_multiplier",
        "packet_size_multiplier", "stiffness", "viscosity", "surface_tension", "damping", "external_acceleration",
        "restitution_for_static_shapes", "dynamic_friction_for_static_shapes", "static_friction_for_static_shapes",
        "attraction_for_static_shapes", "restitution_for_dynamic_shapes", "dynamic_friction_for_dynamic_shapes",
        "static_friction_for_dynamic_shapes", "attraction_for_dynamic_shapes", "collision_response_coefficient",
        "collision_group", "simulation_method", "collision_method", "flags", "visualization", "disable_gravity",
        "collision_twoway", "fluid_enabled", "hardware", "priority_mode", "project_to_plane", "strict_cooking_format",
        "intercollision", "no_intercollision", "mix_intercollision", "static", "dynamic", "scene_mesh_name",
        "scene_material_name", "scene_node_scale", "scene_node_position",
        // An emitter takes a camera_dependency block and builds nothing of it.
        "camera_dependency",
        // The technique reads and drops these.
        "emitted_affector_quota", "emitted_system_quota", "lod_index", "spatial_hashing_cell_dimension",
        "spatial_hashing_cell_overlap", "spatial_hashtable_size", "spatial_hashing_update_interval", "use_alias",
    };
    return words;
}

// Words with a place of their own in the language rather than a property
// of one block: the top-level class, aliases, and the three component
// kinds a handler enables.
const std::set<std::string>& structuralWords() {
    // The word system is the block tag of some rows too, but only a row's keyword counts as
    // reached, so there is no clash. The words emitter_component and technique_component have rows
    // of their own and must therefore stay out of this list.
    static const std::set<std::string> words = {"system", "alias", "affector_component", "observer_component",
                                                "technique_particle", "affector_particle", "system_particle"};
    return words;
}

// Every entry of the keyword table is a row above, a word the table
// documents as dropped, or a structural word; nothing is left unaccounted.
TEST(KeywordReachTable, CoversEveryKeyword) {
    std::set<std::string> reached;
    // A set is used because a keyword may have several rows: velocity is tested in an emitter and
    // in a handler and still counts as one place.
    for (const Reach& row : kReaches) reached.insert(row.keyword);
    std::vector<std::string> missing;
    for (int k = 0; k < PUScriptKeywordCount; ++k) {
        // The reference works whether the table holds strings or plain character pointers: in the
        // second case it binds to a temporary string that lives until the end of this pass of the
        // loop.
        const std::string& word = PUScriptKeywords[k];
        // Each lookup gives 0 or 1, so the sum is the number of lists that know the word. A newly
        // added engine keyword gives 0 and is reported as "(nowhere)"; a word that got a row but
        // was left among the dropped ones gives 2 and is reported as "(twice)".
        const int homes = int(reached.count(word)) + int(droppedWords().count(word)) + int(structuralWords().count(word));
        if (homes != 1) missing.push_back(word + (homes == 0 ? " (nowhere)" : " (twice)"));
    }
    // The words are collected first and checked once, so a single run names every keyword that
    // still needs a place. This test plays no script and does not use the fixture.
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

}  // namespace pu_keyword_reach_test
