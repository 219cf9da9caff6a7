// Writes the reference of the 3D particle-script format (docs/particle-scripts.md)
// from the translators themselves: for every block and component type the
// registries know, a trial script holds every word of the language with
// values of each form, and the probe of the translators (PUScriptProbe) says
// which lines each block took and which kinds of value it checked them as.
// The material levels are read from their keyword tables. The example script
// of the reference is played, and must emit particles.
//
//   mosaic_particle_script_reference --out FILE     write the reference
//   mosaic_particle_script_reference --check FILE   exit 1 when FILE is not what
//                                                   a fresh generation writes

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/particle3d/affectors/PUAffectorManager.h"
#include "engine/particle3d/behaviours/PUBehaviourManager.h"
#include "engine/particle3d/emitters/PUEmitterManager.h"
#include "engine/particle3d/observers/PUEventHandlerManager.h"
#include "engine/particle3d/observers/PUObserverManager.h"
#include "engine/particle3d/script/PUMaterialTranslator.h"
#include "engine/particle3d/script/PURendererTranslator.h"
#include "engine/particle3d/script/PUScriptCompiler.h"
#include "engine/particle3d/script/PUScriptKeywords.h"
#include "engine/particle3d/script/PUScriptProbe.h"
#include "engine/particle3d/script/PUScriptTranslator.h"
#include "engine/particle3d/script/PUTranslateManager.h"
#include "engine/particle3d/system/PUMaterialCache.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"
#include "engine/platform/linux/GLViewImpl.h"

namespace mosaic {
namespace {

// The parser's own statements, which are no properties of a block.
const char* const kStatements[] = {"set", "import", "abstract"};

// Whole words are compared, so a longer word that merely begins with `set` is no statement.
// probeBlock leaves the statements out of its trial body, and so they get no row in a table.
bool isStatement(const std::string& word) {
    for (const char* statement : kStatements)
        if (word == statement) return true;
    return false;
}

// The value forms every word is tried with.
const char* const kForms[] = {"1", "true", "1 2", "1 2 3", "1 2 3 4", "word"};

// The smallest script that shows particles: the reference's example.
const char* const kExample =
    "// fountain.pu: sparks thrown upwards, falling back and fading out.\n"
    "system fountain\n"
    "{\n"
    "    technique sparks\n"
    "    {\n"
    "        visual_particle_quota 200\n"
    "        material spark_material\n"
    "        default_particle_width 0.4\n"
    "        default_particle_height 0.4\n"
    "        renderer Billboard\n"
    "        {\n"
    "        }\n"
    "        emitter Point nozzle\n"
    "        {\n"
    "            emission_rate 60\n"
    "            time_to_live 2\n"
    "            velocity 6\n"
    "            angle 15\n"
    "            direction 0 1 0\n"
    "        }\n"
    "        affector LinearForce gravity\n"
    "        {\n"
    "            force_vector 0 -9.8 0\n"
    "        }\n"
    "        affector Colour fade\n"
    "        {\n"
    "            time_colour 0 1 0.8 0.3 1\n"
    "            time_colour 1 1 0.2 0 0\n"
    "        }\n"
    "    }\n"
    "}\n";

// The name `spark_material` here has to stay equal to the one on the `material` line of kExample.
// Both texts are printed in the reference and also compiled by examplePlays, so an edit changes
// the document and the trial together.
const char* const kExampleMaterial =
    "// fountain.material: the picture each spark shows.\n"
    "material spark_material\n"
    "{\n"
    "    technique\n"
    "    {\n"
    "        pass\n"
    "        {\n"
    "            lighting off\n"
    "            scene_blend add\n"
    "            depth_write off\n"
    "            texture_unit\n"
    "            {\n"
    "                texture spark.png\n"
    "            }\n"
    "        }\n"
    "    }\n"
    "}\n";

// The wording matters beyond display: Taken compares by its description, so two kinds given the
// same text here count as equal. A kind without a case prints as "value".
std::string kindText(int kind) {
    switch (kind) {
        case VAL_REAL:
            return "number";
        case VAL_BOOL:
            return "true or false";
        case VAL_UINT:
            return "whole number, 0 or more";
        case VAL_INT:
            return "whole number";
        case VAL_STRING:
            return "word";
        case VAL_VECTOR2:
            return "x y";
        case VAL_VECTOR3:
            return "x y z";
        case VAL_VECTOR4:
            return "x y z w";
        case VAL_COLOURVALUE:
            return "r g b a";
        case VAL_QUATERNION:
            return "w x y z";
        default:
            return "value";
    }
}

// What a block took of one word, over the forms tried.
struct Taken {
    // Being ordered by number, the kinds are described in the order of the VAL_ constants,
    // whichever form showed them first.
    std::set<int> kinds;
    // The largest limit seen over the forms; 0 means that no such limit was seen, and describe()
    // leaves it out.
    unsigned int mostValues = 0;
    unsigned int countUpTo = 0;
    std::vector<std::string> forms;  // taken with no check asked

    // Joins what the checks showed with "; ": kinds {VAL_REAL} and mostValues 4 give "number; up
    // to 4 words". The forms come into it when no check was recorded at all, since a checked kind
    // says more than a list of samples.
    std::string describe() const {
        std::vector<std::string> parts;
        for (int kind : kinds) parts.push_back(kindText(kind));
        if (countUpTo) parts.push_back("a count from 0 to " + std::to_string(countUpTo));
        if (mostValues) parts.push_back("up to " + std::to_string(mostValues) + " words");
        // The size test means "every form was taken": probeBlock tries a word once with each of
        // the six forms, so six entries are the full set. Trying a word twice would break this
        // count.
        if (parts.empty() && forms.size() == sizeof(kForms) / sizeof(kForms[0])) {
            parts.push_back("any values, taken as they are");
        } else if (parts.empty()) {
            // Some forms were taken and others were not, so the samples themselves are listed:
            // forms {"1", "true"} give "takes `1`, `true`".
            std::string tried;
            for (const std::string& form : forms)
                tried += (tried.empty() ? "`" : ", `") + form + "`";
            parts.push_back("takes " + tried);
        }
        std::string text;
        for (const std::string& part : parts) text += (text.empty() ? "" : "; ") + part;
        return text;
    }
    // Equal means "prints the same". Two blocks that both checked a word as a number are alike
    // even if one of them also took an odd form unchecked, because describe() leaves forms out
    // once there is a check.
    bool operator==(const Taken& other) const { return describe() == other.describe(); }
};

using Words = std::map<std::string, Taken>;

// `before` must end in a newline just after the opening brace, because probeBlock counts its
// newlines to find where the body starts. `after` must close as many braces as `before` opens.
struct Trial {
    std::string before;  // the lines that open the block under trial
    std::string after;   // the lines that close it
};

// Every word of the language with each form, one a line, inside the trial's
// block; what the block took, by word. `made` tells whether the block made
// its component (the translator set the node's context).
Words probeBlock(const Trial& trial, const std::string& name, bool* made) {
    // lineWords and lineForms run in step with the lines of body: entry i belongs to script line
    // firstLine + i. Anything added to body without an entry in both would shift every later
    // result to the wrong word.
    std::vector<std::string> lineWords;
    std::vector<std::string> lineForms;
    std::string body;
    std::set<std::string> seen;
    for (int i = 0; i < PUScriptKeywordCount; ++i) {
        const std::string& word = PUScriptKeywords[i];
        // The table may hold empty or repeated entries. A repeated word has to be skipped, or its
        // forms would be counted twice and the "any values" test in Taken::describe would fail.
        // The insert comes last, so it runs just for words that are really tried.
        if (word.empty() || isStatement(word) || !seen.insert(word).second) continue;
        for (const char* form : kForms) {
            body += word + " " + form + "\n";
            lineWords.push_back(word);
            lineForms.push_back(form);
        }
    }
    // Lines count from 1, so the body starts one past the newlines of `before`. "system
    // probe\n{\n" has two, which puts the first body line at 3; a block made by inTechnique from a
    // one-line header has seven, which puts it at 8.
    unsigned int firstLine = 1;
    for (char c : trial.before) firstLine += c == '\n' ? 1 : 0;
    const std::string text = trial.before + body + trial.after;

    // The probe has to exist before the text is compiled and translated. It is not passed to
    // anyone here, yet its `lines` are read afterwards, so it must stay alive until the end of the
    // function.
    PUScriptProbe probe;
    bool first = false;
    const PUAbstractNodeList* nodes = PUScriptCompiler::Instance()->compileText(text, name, first);
    PUParticleSystem3D* root = PUParticleSystem3D::create();
    root->retain();
    // A text that gave no nodes is not translated, and `made` then stays false.
    if (nodes) PUTranslateManager::Instance()->translateParticleSystem(root, nodes);
    // The block under trial is the deepest object of the first line of its body.
    *made = false;
    // Walks down from the first top node. For an emitter trial that is system, technique, emitter;
    // the emitter holds no further object, so its context decides `made`. In the trials of
    // changing values the walk goes one deeper, to the block that follows `emission_rate`.
    if (nodes && !nodes->empty()) {
        PUAbstractNode* node = nodes->front();
        while (node && node->type == ANT_OBJECT) {
            auto* object = static_cast<PUObjectAbstractNode*>(node);
            PUAbstractNode* next = nullptr;
            // The last object child wins. Trial lines have no braces of their own, so the nested
            // blocks come from `before`, which opens one inside the other.
            for (PUAbstractNode* child : object->children)
                if (child->type == ANT_OBJECT) next = child;
            if (!next) {
                *made = object->context != nullptr;
                break;
            }
            node = next;
        }
    }
    // Contexts are looked at above, while the root is still held. Clearing the pool after the
    // release lets go of what the trial left there, so that hundreds of trials do not pile up.
    root->release();
    PoolManager::getInstance()->getCurrentPool()->clear();

    // Silence about a line means something only in a block that refuses lines aloud. If at least
    // one line was refused, a line that was not refused counts as taken; if none was, unchecked
    // lines prove nothing and are dropped below.
    bool reportsRefusals = false;
    for (const auto& entry : probe.lines) reportsRefusals = reportsRefusals || entry.second.refused;
    Words words;
    for (size_t i = 0; i < lineWords.size(); ++i) {
        const unsigned int line = firstLine + static_cast<unsigned int>(i);
        auto found = probe.lines.find(line);
        const PUScriptProbe::Line* seenLine = found == probe.lines.end() ? nullptr : &found->second;
        // A line that was checked and also refused still counts as checked: that a word was tested
        // as a number tells what it wants, even when the form tried was `word`.
        const bool checked =
            seenLine && (!seenLine->kinds.empty() || seenLine->mostValues || seenLine->countUpTo);
        // A line the probe has no entry for also lands here when the block reports refusals, since
        // there is no refusal against it.
        const bool takenUnchecked = reportsRefusals && !(seenLine && seenLine->refused) && !checked;
        if (!checked && !takenUnchecked) continue;
        // The entry is made after the test above, so each Taken in the result holds at least one
        // check or one form, and describe() has something to say.
        Taken& taken = words[lineWords[i]];
        if (checked) {
            // Results of the forms are merged: kinds are united and limits keep their maximum. A
            // word checked as a number on one line and as a vector on another lists both.
            taken.kinds.insert(seenLine->kinds.begin(), seenLine->kinds.end());
            taken.mostValues = std::max(taken.mostValues, seenLine->mostValues);
            taken.countUpTo = std::max(taken.countUpTo, seenLine->countUpTo);
        } else {
            taken.forms.push_back(lineForms[i]);
        }
    }
    return words;
}

// One section of the reference. The initialisers in generate() fill the fields by position, so
// their order here matters. `trial` and `placeholders` are plain function pointers, so the lambdas
// given for them cannot capture.
struct Kind {
    const char* heading;
    // Empty for values that follow another word. generate() then prints no list of types and does
    // not compare `made` with what was expected.
    const char* word;  // the class word of its blocks
    const char* where;
    std::vector<std::string> types;  // empty: a block with no type word
    Trial (*trial)(const std::string& type);
    // The words that are read and make nothing.
    bool (*placeholders)(const std::string& type) = nullptr;
};

// `block` is the header without its brace, as in "emitter Point e"; the brace is added here. The
// three closing braces end the block, the technique and the system. A header that opens a block of
// its own needs one more "}\n" put in front of `after` by the caller.
Trial inTechnique(const std::string& block) {
    return {"system probe\n{\ntechnique t\n{\nmaterial probe_material\n" + block + "\n{\n",
            "}\n}\n}\n"};
}

// Rows come in the sorted order of the map, which keeps the output the same from run to run. Pass
// null for `common` to print every word.
std::string table(const Words& words, const Words* common) {
    std::string text = "| word | values |\n|---|---|\n";
    size_t rows = 0;
    for (const auto& entry : words) {
        // A row is left out when the shared table already says the same; a word with a different
        // description would keep its row.
        if (common && common->count(entry.first) && common->at(entry.first) == entry.second)
            continue;
        text += "| `" + entry.first + "` | " + entry.second.describe() + " |\n";
        ++rows;
    }
    // The heading lines are thrown away when no row followed them, so an empty table is not
    // printed.
    return rows ? text : std::string("No words of its own.\n");
}

// The words every type of a kind takes alike.
Words commonTo(const std::vector<Words>& all) {
    // Looking through the first set is enough, because a word missing there cannot be common to
    // all. With a single set everything in it is common, which is why generate() uses the result
    // only for two or more types.
    Words common;
    if (all.empty()) return common;
    for (const auto& entry : all.front()) {
        bool everywhere = true;
        for (const Words& other : all) {
            auto found = other.find(entry.first);
            everywhere = everywhere && found != other.end() && found->second == entry.second;
        }
        if (everywhere) common.insert(entry);
    }
    return common;
}

// The example, played: false when it shows no particles.
bool examplePlays(std::string* why) {
    bool first = false;
    const PUAbstractNodeList* materials =
        PUScriptCompiler::Instance()->compileText(kExampleMaterial, "fountain.material", first);
    if (!materials) {
        *why = "the example material does not compile";
        return false;
    }
    // The materials go into the cache before the system is translated, since the technique of the
    // example names `spark_material`.
    PUTranslateManager::Instance()->translateMaterialSystem(PUMaterialCache::Instance(), materials);
    const PUAbstractNodeList* nodes =
        PUScriptCompiler::Instance()->compileText(kExample, "fountain.pu", first);
    if (!nodes) {
        *why = "the example does not compile";
        return false;
    }
    PUParticleSystem3D* root = PUParticleSystem3D::create();
    // Held for the whole play: `techniques` below keeps plain pointers to children of the root,
    // which must not be used after its release.
    root->retain();
    PUTranslateManager::Instance()->translateParticleSystem(root, nodes);
    root->startParticleSystem();
    size_t alive = 0;
    std::vector<PUParticleSystem3D*> techniques;
    for (Node* child : root->getChildren())
        if (auto* technique = dynamic_cast<PUParticleSystem3D*>(child))
            techniques.push_back(technique);
    // A technique is stepped as the scheduler steps it, a frame at a time.
    for (int frame = 0; frame < 30; ++frame) {
        // Thirty frames of 1/30 make one second of play, shorter than the example's time_to_live
        // of 2.
        for (PUParticleSystem3D* technique : techniques) {
            technique->update(1.0f / 30.0f);
            // The peak of a single technique in a single frame, not a sum. Any value above 0
            // passes.
            alive = std::max(alive, static_cast<size_t>(technique->getAliveParticleCount()));
        }
    }
    root->stopParticleSystem();
    root->release();
    PoolManager::getInstance()->getCurrentPool()->clear();
    if (alive == 0) *why = "the example emits no particles";
    return alive > 0;
}

// `failure` must come in empty. It keeps the first problem met, and later ones do not replace it;
// generation goes on regardless and the full text is returned, so the caller has to look at
// `failure` before using it.
std::string generate(std::string* failure) {
    // The order of this list is the order of the sections. The types come from the registries at
    // run time, so a newly registered type gets its section without an edit here.
    std::vector<Kind> kinds = {
        {"The system",
         "system",
         "the top of a script; a file may hold several systems",
         {},
         [](const std::string&) {
             return Trial{"system probe\n{\n", "}\n"};
         }},
        {"Techniques",
         "technique",
         "a system; each is a pool of particles with one renderer",
         {},
         [](const std::string&) {
             return Trial{"system probe\n{\ntechnique t\n{\n", "}\n}\n"};
         }},
        {"Renderers", "renderer", "a technique; how its particles are drawn",
         PURendererTranslator::types(),
         [](const std::string& type) { return inTechnique("renderer " + type); }},
        {"Emitters", "emitter", "a technique; where and how fast particles are born",
         PUEmitterManager::Instance()->getTypes(),
         [](const std::string& type) { return inTechnique("emitter " + type + " e"); }},
        {"Affectors", "affector", "a technique; what changes particles as they live",
         PUAffectorManager::Instance()->getTypes(),
         [](const std::string& type) { return inTechnique("affector " + type + " a"); },
         [](const std::string& type) {
             // The registry itself says which types make nothing; the loop below compares that
             // answer with what the trial showed.
             return !PUAffectorManager::Instance()->makesComponent(type);
         }},
        {"Observers", "observer",
         "a technique; a condition watched on each particle, with its handlers",
         PUObserverManager::Instance()->getTypes(),
         [](const std::string& type) { return inTechnique("observer " + type + " o"); }},
        {"Event handlers", "handler", "an observer; what happens when its condition holds",
         PUEventHandlerManager::Instance()->getTypes(),
         [](const std::string& type) {
             Trial trial = inTechnique("observer OnTime o\n{\nhandler " + type + " h");
             trial.after = "}\n" + trial.after;
             return trial;
         }},
        {"Behaviours", "behaviour", "a technique; what each particle carries with it",
         PUBehaviourManager::Instance()->getTypes(),
         [](const std::string& type) { return inTechnique("behaviour " + type); }},
        {"Values that change over a particle's life",
         "",
         "an emitter's or affector's word, as "
         "`emission_rate dyn_random { min 10 max 20 }`",
         {"dyn_random", "dyn_curved_linear", "dyn_curved_spline", "dyn_oscillate"},
         [](const std::string& type) {
             // The value block stands where the value of `emission_rate` would, one level inside
             // the emitter, and needs the same extra closing brace as a handler.
             Trial trial = inTechnique("emitter Point e\n{\nemission_rate " + type);
             trial.after = "}\n" + trial.after;
             return trial;
         }},
    };

    std::ostringstream out;
    // All wording here is part of what --check compares, so even a changed sentence makes the
    // stored file differ until it is written again. The texture folder and the model file are
    // asked of PURendererTranslator so that the prose follows the code.
    out << "# Particle scripts\n\n"
           "<!-- Written by mosaic_particle_script_reference from the script translators; "
           "`cmake --build build --target particle_script_reference` writes it again. -->\n\n"
           "A 3D particle effect is a script (`.pu`) and the materials it names (`.material`), "
           "loaded with\n"
           "`jsb.PUParticleSystem3D.create(\"fx/scripts/fountain.pu\", "
           "\"fx/materials/fountain.material\")`.\n"
           "The pictures a material names are looked for in the `textures` folder beside the "
           "script's own\n"
           "folder (`fx/scripts/fountain.pu` finds `spark.png` as `"
        << PURendererTranslator::textureFolderFor("fx/scripts/fountain.pu")
        << "spark.png`); a renderer's `mesh_name` names a model, read as its `"
        << PURendererTranslator::modelFileFor("spark.mesh")
        << "`.\n\n"
           "A script is blocks: a class word, an optional type word and name, then `{ ... }` "
           "holding\n"
           "lines of `word values` and nested blocks. `//` starts a comment. A word the language "
           "does\n"
           "not have is named in the log with its file and line and the line is ignored; a word a "
           "block\n"
           "does not take, or values of the wrong kind, are ignored. Counts and sizes are held to "
           "the\n"
           "engine's limits (the quotas below; what a whole system may hold is weighed when it is "
           "made).\n\n"
           "## A first script\n\n```\n"
        << kExample << "```\n\n```\n"
        << kExampleMaterial << "```\n\n";

    for (const Kind& kind : kinds) {
        out << "## " << kind.heading << "\n\n"
            << "Inside " << kind.where << ".";
        // Skipped for blocks without a type and for values without a class word, where "TYPE name"
        // would be wrong.
        if (!kind.types.empty() && *kind.word) {
            out << " Types: ";
            for (size_t i = 0; i < kind.types.size(); ++i)
                out << (i ? ", " : "") << "`" << kind.types[i] << "`";
            out << " (`" << kind.word << " TYPE name { ... }`).";
        }
        out << "\n\n";
        // With no types there is one trial and nothing to share, so the whole table is printed and
        // `made` is not looked at.
        if (kind.types.empty()) {
            bool made = false;
            out << table(
                       probeBlock(kind.trial(""), std::string("probe-") + kind.word + ".pu", &made),
                       nullptr)
                << "\n";
            continue;
        }
        // `all` has one entry per type, in the order of kind.types, and is indexed with it below.
        // `making` leaves the placeholders out and so cannot be indexed that way.
        std::vector<Words> all;
        std::vector<Words> making;
        std::vector<std::string> placeholders;
        for (const std::string& type : kind.types) {
            bool made = false;
            // The compiler keeps a file's nodes by its name: each trial has its own.
            all.push_back(probeBlock(kind.trial(type),
                                     std::string("probe-") + kind.heading + "-" + type + ".pu",
                                     &made));
            const bool placeholder = kind.placeholders && kind.placeholders(type);
            if (placeholder)
                placeholders.push_back(type);
            else
                making.push_back(all.back());
            // Equality is the mismatch here: true and true is a placeholder that made something,
            // false and false is a listed type that made nothing. Either fails the run, though the
            // remaining types are still tried.
            if (*kind.word && made == placeholder && failure->empty())
                *failure = std::string(kind.word) + " type " + type +
                           (placeholder ? " is a placeholder but makes something"
                                        : " is listed but makes nothing");
        }
        for (const std::string& type : placeholders)
            out << "`" << type
                << "` is read and makes nothing (a word kept for older scripts).\n\n";
        // Worked out without the placeholders, whose words would otherwise narrow what the real
        // types share.
        const Words common = commonTo(making);
        if (making.size() > 1 && !common.empty())
            out << "Every type takes:\n\n" << table(common, nullptr) << "\n";
        // Placeholders are passed over by name instead of being taken out, so that i stays valid
        // for both kind.types and `all`.
        for (size_t i = 0; i < kind.types.size(); ++i) {
            if (std::find(placeholders.begin(), placeholders.end(), kind.types[i]) !=
                placeholders.end())
                continue;
            out << "### `" << kind.types[i] << "`\n\n"
                << table(all[i], making.size() > 1 ? &common : nullptr) << "\n";
        }
    }

    // No trials are made for materials: the rows of both tables are printed as the translators'
    // keyword tables give them.
    out << "## Materials\n\n"
           "A material file holds `material name { technique { pass { ... texture_unit { ... } } } "
           "}`;\n"
           "a technique names its material with `material name`.\n\n### `pass`\n\n| word | values "
           "|\n|---|---|\n";
    for (const auto& row : PUMaterialPassTranslator::keywords())
        out << "| `" << row.first << "` | " << row.second << " |\n";
    out << "\n### `texture_unit`\n\n| word | values |\n|---|---|\n";
    for (const auto& row : PUMaterialTextureUnitTranslator::keywords())
        out << "| `" << row.first << "` | " << row.second << " |\n";

    // The example is played even after an earlier failure, and its reason goes to a variable of
    // its own so that it does not replace the first one.
    std::string why;
    if (!examplePlays(&why) && failure->empty()) *failure = why;
    return out.str();
}

// The log's lines of the trial scripts (ignored words, bad counts) are no
// news: standard output is set aside while they are translated.
class QuietOutput {
public:
    // Text already buffered is flushed while descriptor 1 still leads to the real output;
    // otherwise it would end up in /dev/null. Standard error is left alone, so messages there
    // still show.
    QuietOutput() : _saved(dup(STDOUT_FILENO)) {
        std::fflush(stdout);
        const int null = open("/dev/null", O_WRONLY);
        // After dup2, descriptor 1 keeps /dev/null open by itself and the extra descriptor can go.
        // If /dev/null cannot be opened, the output simply stays audible.
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            close(null);
        }
    }
    // The flush comes before the switch back, so that log text still in the buffer goes to
    // /dev/null and does not appear on the restored output.
    ~QuietOutput() {
        std::fflush(stdout);
        if (_saved >= 0) {
            dup2(_saved, STDOUT_FILENO);
            close(_saved);
        }
    }

private:
    // A duplicate of the original standard output, owned by this object and closed once it has
    // been put back.
    int _saved;
};

// Returns 2 for a wrong command line, 1 when there is no view, a generation failed or the file is
// stale, and 0 otherwise.
int run(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[1], "--out") != 0 && std::strcmp(argv[1], "--check") != 0)) {
        std::fprintf(stderr, "usage: mosaic_particle_script_reference --out FILE | --check FILE\n");
        return 2;
    }
    // Renderers make their GL state as they are translated.
    GLViewImpl* view = GLViewImpl::createHeadless("particle-script-reference", Size(64, 64));
    if (!view) {
        std::fprintf(stderr, "mosaic_particle_script_reference: no headless GL view\n");
        return 1;
    }
    Director::getInstance()->setOpenGLView(view);
    std::string failure;
    std::string text;
    {
        // The inner scope ends the silence as soon as the text is there, before the Director is
        // shut down and results are reported.
        QuietOutput quiet;
        text = generate(&failure);
    }
    // The Director is ended and given one more turn of its loop before `failure` is looked at, so
    // a failed generation goes through the same shutdown as a good one.
    Director::getInstance()->end();
    Director::getInstance()->mainLoop();
    // Returning here means that --out leaves an existing reference untouched when the generation
    // failed.
    if (!failure.empty()) {
        std::fprintf(stderr, "mosaic_particle_script_reference: %s\n", failure.c_str());
        return 1;
    }
    if (std::strcmp(argv[1], "--out") == 0) {
        std::ofstream(argv[2], std::ios::binary) << text;
        return 0;
    }
    std::ifstream in(argv[2], std::ios::binary);
    // A file that cannot be opened reads as empty text, which differs from the reference, so a
    // missing file is reported like a stale one. The comparison is byte for byte, and both modes
    // open the file as binary to keep line ends as they are.
    const std::string current((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    if (current == text) return 0;
    std::fprintf(stderr,
                 "%s is not what the translators say: `cmake --build build --target "
                 "particle_script_reference` "
                 "writes it again\n",
                 argv[2]);
    return 1;
}

}  // namespace
}  // namespace mosaic

int main(int argc, char** argv) {
    return mosaic::run(argc, argv);
}
