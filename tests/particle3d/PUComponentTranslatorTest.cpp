// Emitter, affector, observer, handler, behaviour and dynamic-attribute
// objects of particle scripts, through the real compiler and translators.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ComponentTestSupport.h"
#include "engine/particle3d/affectors/PUAffectorManager.h"
#include "engine/particle3d/affectors/PUBaseForceAffector.h"
#include "engine/particle3d/affectors/PUBoxCollider.h"
#include "engine/particle3d/affectors/PUColorAffector.h"
#include "engine/particle3d/affectors/PUForceFieldAffector.h"
#include "engine/particle3d/affectors/PUParticle3DInterParticleCollider.h"
#include "engine/particle3d/affectors/PUPathFollower.h"
#include "engine/particle3d/affectors/PUTextureAnimator.h"
#include "engine/particle3d/behaviours/PUBehaviour.h"
#include "engine/particle3d/emitters/CCPUBoxEmitter.h"
#include "engine/particle3d/emitters/PUCircleEmitter.h"
#include "engine/particle3d/emitters/PUEmitterManager.h"
#include "engine/particle3d/emitters/PUPositionEmitter.h"
#include "engine/particle3d/emitters/PUSlaveEmitter.h"
#include "engine/particle3d/observers/PUEventHandlerTypes.h"
#include "engine/particle3d/observers/PUObserverManager.h"
#include "engine/particle3d/observers/PUObserverTypes.h"

namespace mosaic {
namespace {

using testing::ScriptSystem;

// Wraps a piece of script in one system and one technique, lets ScriptSystem compile it, and then
// reads the resulting objects back through their getters. Table rows pair a script with a check
// for emitters and affectors; longer tests do the same for observers, handlers and behaviours, and
// others ask the managers directly which type words they know. Many rows feed a wrong word, a
// wrong number of values or an oversized number and expect the earlier or default value to stand.
// The last table reads the printed warnings instead of the objects.
std::string inTechnique(const std::string& body) { return "system s\n{\n technique t\n {\n" + body + "\n }\n}\n"; }

// Gives null unless the technique holds exactly one emitter, so a script that creates none or two
// fails the caller's null check. The pointer comes from the technique's own list: use it only
// while the ScriptSystem is alive.
PUEmitter* onlyEmitter(const ScriptSystem& script) {
    PUParticleSystem3D* technique = script.technique();
    if (!technique || technique->getEmitters().size() != 1) return nullptr;
    return technique->getEmitters()[0];
}

// The same rule for affectors. The list holds pointers to a base type and the cast is unchecked,
// so it relies on particle scripts putting only PUAffector objects there.
PUAffector* onlyAffector(const ScriptSystem& script) {
    PUParticleSystem3D* technique = script.technique();
    if (!technique || technique->getAffectors().size() != 1) return nullptr;
    return static_cast<PUAffector*>(technique->getAffectors()[0]);
}

struct EmitterCase {
    const char* name;
    // Only the inside of the technique; the test adds the system and technique around it.
    const char* script;
    // May cast to the class that the row's type word stands for, so the two must be changed
    // together. A failed ASSERT inside it leaves the function, not the whole test.
    std::function<void(PUEmitter*)> check;
};

class EmitterScriptTest : public ::testing::TestWithParam<EmitterCase> {};

TEST_P(EmitterScriptTest, Reads) {
    // Kept as a local for the whole test, because the emitter handed to the check belongs to its
    // system.
    ScriptSystem script(inTechnique(GetParam().script));
    PUEmitter* emitter = onlyEmitter(script);
    ASSERT_NE(emitter, nullptr);
    GetParam().check(emitter);
}

// Some rows carry their reason in the numbers. 70000 keeps its low 16 bits: 70000 − 65536 = 4464.
// The curve gives its points in reverse, (1, 10) before (0, 0), yet must read 5 at 0.5, so the
// points have to be in order before the first lookup. A colour of three numbers is dropped whole,
// leaving green at 1, and the mass after the skipped camera_dependency block must still be read.
INSTANTIATE_TEST_SUITE_P(
    Cases, EmitterScriptTest,
    mosaic_params::Values(
        EmitterCase{"CircleNamedWithColour", "emitter Circle Ring\n{\n colour 1 0 0 1\n radius 7\n}",
                    [](PUEmitter* e) {
                        EXPECT_EQ(e->getEmitterType(), "Circle");
                        EXPECT_EQ(e->getName(), "Ring");
                        // Green is 1 by default, as the next row shows, so 0 proves that the
                        // colour was read.
                        EXPECT_FLOAT_EQ(e->getParticleColor().y, 0.0f);
                        EXPECT_FLOAT_EQ(static_cast<PUCircleEmitter*>(e)->getRadius(), 7.0f);
                    }},
        EmitterCase{"ThreeNumberColourChangesNothing", "emitter Point\n{\n colour 1 0 0\n}",
                    [](PUEmitter* e) { EXPECT_FLOAT_EQ(e->getParticleColor().y, 1.0f); }},
        EmitterCase{"TextureCoordsIn16Bits", "emitter Point\n{\n start_texture_coords 70000\n}",
                    [](PUEmitter* e) { EXPECT_EQ(e->getParticleTextureCoordsRangeStart(), 4464); }},
        EmitterCase{"EmitsTypeAndName", "emitter Point\n{\n emits emitter_particle Sparks\n}",
                    [](PUEmitter* e) {
                        EXPECT_EQ(e->getEmitsType(), PUEmitter::EMITS_EMITTER_PARTICLE);
                        // The name refers to no emitter in this script; it is stored as given.
                        EXPECT_EQ(e->getEmitsName(), "Sparks");
                    }},
        EmitterCase{"EmitsBadWordKeepsTheType", "emitter Point\n{\n emits foo Sparks\n}",
                    [](PUEmitter* e) {
                        // foo is no known type, so the type stays at visual particles, but the
                        // name after it is still taken.
                        EXPECT_EQ(e->getEmitsType(), PUEmitter::EMITS_VISUAL_PARTICLE);
                        EXPECT_EQ(e->getEmitsName(), "Sparks");
                    }},
        EmitterCase{"PropertyThenAttributeObject",
                    "emitter Point\n{\n emission_rate 25\n emission_rate dyn_random\n {\n  min 3\n  max 3\n }\n}",
                    [](PUEmitter* e) {
                        // Guards the two lines below, which follow the pointer.
                        ASSERT_NE(e->getDynEmissionRate(), nullptr);
                        // The later entry wins: the random attribute replaces the fixed 25 set
                        // before it.
                        EXPECT_EQ(e->getDynEmissionRate()->getType(), PUDynamicAttribute::DAT_RANDOM);
                        // With min and max both 3 the random attribute has one possible value, so
                        // no draw needs pinning.
                        EXPECT_FLOAT_EQ(e->getDynEmissionRate()->getValue(), 3.0f);
                    }},
        EmitterCase{"AttributeObjectThenProperty",
                    "emitter Point\n{\n emission_rate dyn_random\n {\n  min 3\n  max 3\n }\n emission_rate 25\n}",
                    [](PUEmitter* e) {
                        // The same two entries the other way round: a plain number after the
                        // object replaces it with a fixed attribute.
                        EXPECT_EQ(e->getDynEmissionRate()->getType(), PUDynamicAttribute::DAT_FIXED);
                        EXPECT_FLOAT_EQ(e->getDynEmissionRate()->getValue(), 25.0f);
                    }},
        EmitterCase{"CurvedAttributeIsPrepared",
                    "emitter Point\n{\n velocity dyn_curved_linear\n {\n  control_point 1 10\n  control_point 0 0\n }\n}",
                    [](PUEmitter* e) { EXPECT_FLOAT_EQ(e->getDynVelocity()->getValue(0.5f), 5.0f); }},
        EmitterCase{"QuaternionIsWFirst", "emitter Point\n{\n range_start_orientation 1 0 0 0\n}",
                    [](PUEmitter* e) { EXPECT_FLOAT_EQ(e->getParticleOrientationRangeStart().w, 1.0f); }},
        EmitterCase{"DirectionKeepsTheRawVector", "emitter Point\n{\n direction 0 5 0\n}",
                    [](PUEmitter* e) {
                        // The direction in use is scaled to length 1, while the vector as written,
                        // of length 5, is kept beside it.
                        EXPECT_FLOAT_EQ(e->getParticleDirection().y, 1.0f);
                        EXPECT_FLOAT_EQ(e->getOriginalParticleDirection().y, 5.0f);
                    }},
        EmitterCase{"CameraDependencyIgnored", "emitter Point\n{\n camera_dependency x\n {\n  y 1\n }\n mass 4\n}",
                    [](PUEmitter* e) { EXPECT_FLOAT_EQ(e->getDynParticleMass()->getValue(), 4.0f); }},
        EmitterCase{"NotANumberRefused", "emitter Point\n{\n mass nan\n velocity inf\n position 1 nan 2\n}",
                    [](PUEmitter* e) {
                        // The defaults stand: mass 1 and velocity 100.
                        EXPECT_FLOAT_EQ(e->getDynParticleMass()->getValue(), 1.0f);
                        EXPECT_FLOAT_EQ(e->getDynVelocity()->getValue(), 100.0f);
                        // The x in the script is a good 1, so 0 shows that one bad part refuses
                        // the whole vector.
                        EXPECT_FLOAT_EQ(e->getLocalPosition().x, 0.0f);
                    }},
        EmitterCase{"BoxSizes", "emitter Box\n{\n box_width 10\n box_em_height 4\n}",
                    [](PUEmitter* e) {
                        EXPECT_FLOAT_EQ(static_cast<CCPUBoxEmitter*>(e)->getWidth(), 10.0f);
                        // The height is given as box_em_height and the width as box_width: both
                        // spellings of the keywords have to reach the same kind of setter.
                        EXPECT_FLOAT_EQ(static_cast<CCPUBoxEmitter*>(e)->getHeight(), 4.0f);
                    }},
        EmitterCase{"PositionsInScriptOrder", "emitter Position\n{\n add_position 1 2 3\n add_position 4 5 6\n}",
                    [](PUEmitter* e) {
                        const auto& list = static_cast<PUPositionEmitter*>(e)->getPositions();
                        // Stops before the lookup of the second entry if a position was lost.
                        ASSERT_EQ(list.size(), 2u);
                        EXPECT_FLOAT_EQ(list[1].x, 4.0f);
                    }},
        EmitterCase{"SlaveNames", "emitter Slave\n{\n master_technique_name m\n master_emitter_name e\n}",
                    [](PUEmitter* e) {
                        // Nothing in the script is called m or e: reading only stores the names
                        // and does not need the master to exist.
                        EXPECT_EQ(static_cast<PUSlaveEmitter*>(e)->getMasterTechniqueName(), "m");
                        EXPECT_EQ(static_cast<PUSlaveEmitter*>(e)->getMasterEmitterName(), "e");
                    }}),
    [](const ::testing::TestParamInfo<EmitterCase>& info) { return std::string(info.param.name); });

// Type words are matched with their case: point is as unknown as Spiral, though Point exists.
TEST(EmitterScriptTest, UnknownTypesCreateNothing) {
    for (const char* type : {"Vertex", "point", "Spiral"}) {
        ScriptSystem script(inTechnique(std::string("emitter ") + type + "\n{\n colour 1 0 0 1\n}"));
        // An unknown emitter must not take the technique around it down.
        ASSERT_NE(script.technique(), nullptr);
        EXPECT_TRUE(script.technique()->getEmitters().empty()) << type;
        // The manager gives null for a word it does not know, which is how the script's object
        // ends up with no emitter.
        EXPECT_EQ(PUEmitterManager::Instance()->getTranslator(type), nullptr) << type;
    }
}

struct AffectorCase {
    const char* name;
    const char* script;
    // Receives the base type; rows that need more cast to the class of the affector named in their
    // script.
    std::function<void(PUAffector*)> check;
};

class AffectorScriptTest : public ::testing::TestWithParam<AffectorCase> {};

TEST_P(AffectorScriptTest, Reads) {
    ScriptSystem script(inTechnique(GetParam().script));
    PUAffector* affector = onlyAffector(script);
    ASSERT_NE(affector, nullptr);
    GetParam().check(affector);
}

// Two rows have their whole point in the script. The keyword enabled takes one value, so "true
// false" is ignored and the affector stays enabled. Excluding a, b and a again leaves each name
// once, in the order of first mention.
INSTANTIATE_TEST_SUITE_P(
    Cases, AffectorScriptTest,
    mosaic_params::Values(
        AffectorCase{"DisabledNamedColour", "affector Colour fade\n{\n enabled false\n}",
                     [](PUAffector* a) {
                         EXPECT_EQ(a->getAffectorType(), "Colour");
                         EXPECT_EQ(a->getName(), "fade");
                         // Read as false from the script; the next row shows an affector that
                         // stays enabled.
                         EXPECT_FALSE(a->isEnabled());
                     }},
        AffectorCase{"EnabledWithTwoValuesIgnored", "affector Colour\n{\n enabled true false\n}",
                     [](PUAffector* a) { EXPECT_TRUE(a->isEnabled()); }},
        AffectorCase{"ExcludedEmittersDeduplicated", "affector Gravity\n{\n exclude_emitter a b a\n}",
                     [](PUAffector* a) { EXPECT_EQ(a->getExcludedEmitters(), (std::vector<std::string>{"a", "b"})); }},
        AffectorCase{"CommonKeywordBeatsTheType", "affector PathFollower\n{\n position 1 2 3\n}",
                     [](PUAffector* a) {
                         // The word position is taken by the reader shared by all affectors, as
                         // the affector's own place.
                         EXPECT_FLOAT_EQ(a->getLocalPosition().z, 3.0f);
                         // So the path gets no point from it; path points have their own keyword,
                         // used further down.
                         EXPECT_EQ(static_cast<PUPathFollower*>(a)->getNumPoints(), 0);
                     }},
        AffectorCase{"SpecialisationWord", "affector Jet\n{\n affect_specialisation special_ttl_decrease\n}",
                     [](PUAffector* a) { EXPECT_EQ(a->getAffectSpecialisation(), PUAffector::AFFECT_TTL_DECREASE); }},
        AffectorCase{"ForceApplicationAverage", "affector LinearForce\n{\n force_aff_application average\n force_vector 0 -1 0\n}",
                     [](PUAffector* a) {
                         auto* f = static_cast<PUBaseForceAffector*>(a);
                         EXPECT_EQ(f->getForceApplication(), PUBaseForceAffector::FA_AVERAGE);
                         EXPECT_FLOAT_EQ(f->getForceVector().y, -1.0f);
                     }},
        AffectorCase{"BoxColliderFallsBackToTheColliderKeywords",
                     "affector BoxCollider\n{\n box_width 8\n friction 0.5\n collision_type flow\n collision_type none\n}",
                     [](PUAffector* a) {
                         auto* c = static_cast<PUBoxCollider*>(a);
                         // box_width belongs to the box itself, while friction and collision_type
                         // below are found by falling back to the keywords common to colliders.
                         EXPECT_FLOAT_EQ(c->getWidth(), 8.0f);
                         EXPECT_FLOAT_EQ(c->getFriction(), 0.5f);
                         // The word none comes last but is not accepted as a type, so flow from
                         // the line before it stands.
                         EXPECT_EQ(c->getCollisionType(), PUBaseCollider::COLLIDE_FLOW);
                     }},
        AffectorCase{"InterParticleColliderIgnoresFriction",
                     "affector InterParticleCollider\n{\n friction 0.7\n ip_collision_response angle_based_velocity\n}",
                     [](PUAffector* a) {
                         auto* c = static_cast<PUParticle3DInterParticleCollider*>(a);
                         // This collider does not take the plain friction keyword, so 0.7 is
                         // passed over and the value stays 0.
                         EXPECT_FLOAT_EQ(c->getFriction(), 0.0f);
                         EXPECT_EQ(c->getInterParticleCollisionResponse(), 1);
                     }},
        AffectorCase{"ColourEntries", "affector Colour\n{\n time_colour 0.5 1 0 0\n time_colour 1 0 1 0 1\n time_colour 0.2 1 1\n}",
                     [](PUAffector* a) {
                         const auto& map = static_cast<PUColorAffector*>(a)->getTimeAndColor();
                         // Three entries, two kept: the one at time 0.2 has only two colour parts
                         // and is dropped.
                         ASSERT_EQ(map.size(), 2u);
                         // The map is keyed by float. 0.5 and 1 are exact in binary, so looking
                         // them up by value works; a time such as 0.2 would depend on both sides
                         // rounding alike.
                         EXPECT_FLOAT_EQ(map.at(0.5f).x, 1.0f);
                         // Three colour parts are enough, but the alpha left out becomes 0, not 1.
                         EXPECT_FLOAT_EQ(map.at(0.5f).w, 0.0f);
                         EXPECT_FLOAT_EQ(map.at(1.0f).w, 1.0f);
                     }},
        AffectorCase{"TextureAnimatorWords",
                     "affector TextureAnimator\n{\n texture_coords_start 70000\n texture_animation_type up_down\n texture_animation_type sideways\n}",
                     [](PUAffector* a) {
                         auto* t = static_cast<PUTextureAnimator*>(a);
                         // Stored in 16 bits, as in the emitter row: 70000 − 65536 = 4464.
                         EXPECT_EQ(t->getTextureCoordsStart(), 4464);
                         // sideways is no known word and leaves the earlier up_down in place.
                         EXPECT_EQ(t->getTextureAnimationType(), PUTextureAnimator::ANIMATION_UP_DOWN);
                     }},
        AffectorCase{"ForceFieldValuesStoredNotGenerated",
                     "affector ForceField\n{\n octaves 65538\n frequency 3\n forcefield_type grid\n}",
                     [](PUAffector* a) {
                         auto* f = static_cast<PUForceFieldAffector*>(a);
                         // Also cut to 16 bits: 65538 − 65536 = 2.
                         EXPECT_EQ(f->getOctaves(), 2);
                         EXPECT_DOUBLE_EQ(f->getFrequency(), 3.0);
                         EXPECT_EQ(f->getForceFieldType(), PUForceField::FF_REALTIME_CALC);
                         // Reading the script only stores the values. The factory that computes
                         // the field is not there yet; the matrix test below finds one after
                         // playing.
                         EXPECT_EQ(f->getForceField().getCalculationFactory(), nullptr);
                     }},
        AffectorCase{"PathPointsNeedThreeNumbers", "affector PathFollower\n{\n path_follower_point 1 2 3\n path_follower_point 1 2\n}",
                     [](PUAffector* a) { EXPECT_EQ(static_cast<PUPathFollower*>(a)->getNumPoints(), 1); }},
        AffectorCase{"PathPointsMustBeNumbers", "affector PathFollower\n{\n path_follower_point nan 0 0\n path_follower_point 0 inf 0\n}",
                     [](PUAffector* a) { EXPECT_EQ(static_cast<PUPathFollower*>(a)->getNumPoints(), 0); }}),
    [](const ::testing::TestParamInfo<AffectorCase>& info) { return std::string(info.param.name); });

// Goes one step past reading: the matrix field has to be built when the technique is played, and
// the emitter is there so that the affector has particles to work on.
TEST(AffectorScriptTest, MatrixForceFieldPreparesWithoutCrashing) {
    ScriptSystem script(inTechnique("emitter Point\n{\n}\naffector ForceField\n{\n forcefield_type matrix\n}"));
    PUParticleSystem3D* technique = script.technique();
    ASSERT_NE(technique, nullptr);
    ASSERT_EQ(technique->getAffectors().size(), 1u);
    auto* field = static_cast<PUForceFieldAffector*>(technique->getAffectors()[0]);
    EXPECT_EQ(field->getForceFieldType(), PUForceField::FF_MATRIX_CALC);
    script.root->startParticleSystem();
    // Steps the technique directly, so neither a scene nor a clock is needed.
    for (int frame = 0; frame < 3; ++frame) technique->update(0.1f);
    EXPECT_NE(field->getForceField().getCalculationFactory(), nullptr);
    // Without live particles the frames above would prove little about the affector.
    EXPECT_GT(technique->getAliveParticleCount(), 0);
}

// Two ways to create nothing. The wrong case and the unknown Magnet have no affector type at all,
// while Dummy01 and Dummy02 are known words that lead to no affector.
TEST(AffectorScriptTest, UnknownAndPlaceholderTypesCreateNothing) {
    for (const char* type : {"Dummy01", "Dummy02", "gravity", "LINEARFORCE", "Magnet"}) {
        ScriptSystem script(inTechnique(std::string("affector ") + type + "\n{\n enabled false\n}"));
        EXPECT_TRUE(script.technique()->getAffectors().empty()) << type;
        EXPECT_EQ(PUAffectorManager::Instance()->createAffector(type), nullptr) << type;
    }
    // The placeholders do have translators, so a non-null translator does not promise that
    // createAffector gives an object for the same word.
    EXPECT_NE(PUAffectorManager::Instance()->getTranslator("Dummy01"), nullptr);
    EXPECT_NE(PUAffectorManager::Instance()->getTranslator("Dummy02"), nullptr);
    // The lower-case word has none: affector types are matched with their case, like emitter
    // types.
    EXPECT_EQ(PUAffectorManager::Instance()->getTranslator("gravity"), nullptr);
}

// The list is written out by hand, so a new affector type has to be added here to be covered.
TEST(AffectorManagerTest, EveryTypeWordCreatesItsAffector) {
    const char* words[] = {"Align", "BoxCollider", "CollisionAvoidance", "Colour", "FlockCentering", "ForceField",
                           "GeometryRotator", "Gravity", "InterParticleCollider", "Jet", "Line", "LinearForce",
                           "ParticleFollower", "PathFollower", "PlaneCollider", "Randomiser", "Scale",
                           "ScaleVelocity", "SineForce", "SphereCollider", "TextureAnimator", "TextureRotator",
                           "VelocityMatching", "Vortex"};
    for (const char* word : words) {
        EXPECT_NE(PUAffectorManager::Instance()->getTranslator(word), nullptr) << word;
        PUAffector* affector = PUAffectorManager::Instance()->createAffector(word);
        // Ends the test at the first word without an affector, since the lines below follow the
        // pointer.
        ASSERT_NE(affector, nullptr) << word;
        // A clone made the way a system copies its affectors keeps the settings.
        affector->setName(word);
        // copyAttributesTo fills an object that already exists, so the target is first created
        // from the same word and has the same class as the source.
        PUAffector* copy = PUAffectorManager::Instance()->createAffector(word);
        affector->copyAttributesTo(copy);
        EXPECT_EQ(copy->getName(), word);
    }
    // Lets go of the two affectors made for each word, which the test itself holds no reference
    // to.
    PoolManager::getInstance()->getCurrentPool()->clear();
}

// One script for the whole family. Its OnNothing observer and DoExplode handler are unknown, so
// the counts and positions checked below also show that such objects are skipped without shifting
// or losing their neighbours.
TEST(ObserverScriptTest, ObserversHandlersAndTheirProperties) {
    ScriptSystem script(inTechnique(
        "observer OnCount counter\n{\n count_threshold greater_than 4\n observe_interval 0.2\n enabled false\n"
        " handler DoScale grow\n {\n  scale_type st_velocity\n  scale_fraction 1\n }\n"
        " handler DoPlacementParticle\n {\n  force_emitter burst\n  number_of_particles 3\n  inherit_colour true\n }\n"
        " handler DoExplode\n {\n }\n"
        " handler DoEnableComponent\n {\n  enable_component affector_component push false\n }\n}\n"
        "observer OnPosition\n{\n position_y greater_than 5\n}\n"
        "observer OnTime\n{\n on_time less_than\n}\n"
        "observer OnNothing\n{\n}\n"));
    PUParticleSystem3D* technique = script.technique();
    ASSERT_NE(technique, nullptr);
    // Four are written, three remain. The unknown one comes last, so indices 0 to 2 follow the
    // script.
    ASSERT_EQ(technique->getObservers().size(), 3u);
    // A dynamic_cast checks that the word created the right class; with the null check after it a
    // wrong class fails here instead of being misread.
    auto* count = dynamic_cast<PUOnCountObserver*>(technique->getObservers()[0]);
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getObserverType(), "OnCount");
    EXPECT_EQ(count->getName(), "counter");
    // greater_than and the number 4 come from the one count_threshold line, which sets both the
    // comparison and the limit.
    EXPECT_EQ(count->getCompare(), GREATER_THAN);
    EXPECT_EQ(count->getThreshold(), 4u);
    EXPECT_FLOAT_EQ(count->getObserveInterval(), 0.2f);
    EXPECT_FALSE(count->isEnabled());
    // DoExplode stood third of four, so DoEnableComponent moves up to index 2.
    ASSERT_EQ(count->getNumEventHandlers(), 3u);
    auto* scale = dynamic_cast<PUDoScaleEventHandler*>(count->getEventHandlers()[0]);
    ASSERT_NE(scale, nullptr);
    EXPECT_EQ(scale->getName(), "grow");
    EXPECT_EQ(scale->getEventHandlerType(), "DoScale");
    // The scale type is given by a word, st_velocity, and the handler keeps it as an enum value.
    EXPECT_EQ(scale->getScaleType(), PUDoScaleEventHandler::ST_VELOCITY);
    EXPECT_FLOAT_EQ(scale->getScaleFraction(), 1.0f);
    auto* placement = dynamic_cast<PUDoPlacementParticleEventHandler*>(count->getEventHandlers()[1]);
    ASSERT_NE(placement, nullptr);
    EXPECT_EQ(placement->getForceEmitterName(), "burst");
    EXPECT_EQ(placement->getNumberOfParticles(), 3u);
    EXPECT_TRUE(placement->inheritColour);
    auto* enable = dynamic_cast<PUDoEnableComponentEventHandler*>(count->getEventHandlers()[2]);
    ASSERT_NE(enable, nullptr);
    // enable_component takes three words in order: the kind of component, its name and whether to
    // switch it on. The component push does not exist in this script and is not needed for
    // reading.
    EXPECT_EQ(enable->getComponentType(), PUDoEnableComponentEventHandler::CT_AFFECTOR);
    EXPECT_EQ(enable->getComponentName(), "push");
    EXPECT_FALSE(enable->isEnableComponent());
    auto* position = dynamic_cast<PUOnPositionObserver*>(technique->getObservers()[1]);
    ASSERT_NE(position, nullptr);
    // Only position_y is set, and it has to reach the y part of the threshold.
    EXPECT_FLOAT_EQ(position->getPositionThreshold().y, 5.0f);
    // A comparison word without a number still sets the comparison.
    auto* time = dynamic_cast<PUOnTimeObserver*>(technique->getObservers()[2]);
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->getCompare(), LESS_THAN);
    // The missing number leaves the threshold at 0.
    EXPECT_FLOAT_EQ(time->getThreshold(), 0.0f);
}

// Asks the manager directly, without a script, for a translator and an observer for each word.
TEST(ObserverManagerTest, ElevenTypes) {
    const char* words[] = {"OnClear", "OnCollision", "OnCount", "OnEmission", "OnEventFlag", "OnExpire",
                           "OnPosition", "OnQuota", "OnRandom", "OnTime", "OnVelocity"};
    for (const char* word : words) {
        EXPECT_NE(PUObserverManager::Instance()->getTranslator(word), nullptr) << word;
        PUObserver* observer = PUObserverManager::Instance()->createObserver(word);
        ASSERT_NE(observer, nullptr) << word;
        // The type name is empty on a fresh observer. In the script test above it reads OnCount,
        // so it is filled in on the way from the script, not by createObserver.
        EXPECT_TRUE(observer->getObserverType().empty());
    }
    // Case matters here too: onclear is not OnClear.
    EXPECT_EQ(PUObserverManager::Instance()->createObserver("onclear"), nullptr);
    EXPECT_EQ(PUObserverManager::Instance()->getTranslator("OnNothing"), nullptr);
    // Disposes of the observers created above, which nothing in the test retains.
    PoolManager::getInstance()->getCurrentPool()->clear();
}

// Repeated objects of one type each add a template, they do not replace one another; the unknown
// Master adds none, hence two from three.
TEST(BehaviourScriptTest, TwoSlaveObjectsTwoTemplates) {
    ScriptSystem script(inTechnique("behaviour Slave\n{\n}\nbehaviour Slave\n{\n}\nbehaviour Master\n{\n}"));
    ASSERT_NE(script.technique(), nullptr);
    const auto& templates = script.technique()->getBehaviourTemplates();
    ASSERT_EQ(templates.size(), 2u);
    EXPECT_EQ(templates[0]->getBehaviourType(), "Slave");
    // A template has to know its technique from the time it is read, before anything is played.
    EXPECT_EQ(templates[0]->getParticleSystem(), script.technique());
}

// A number a float cannot hold (nan, inf, 1e39) is refused where it is
// read, with a line naming the file, the line and the property.
struct NonFiniteCase {
    // Also becomes the name of the test, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    const char* body;     // inside the technique, from line 5 of the script
    const char* message;  // after the file name
};

class NonFiniteNumbers : public ::testing::TestWithParam<NonFiniteCase> {};

// Standard output is captured only around the reading of the script, as the warning is printed
// while it is compiled and translated.
TEST_P(NonFiniteNumbers, AreRefusedWithALine) {
    ::testing::internal::CaptureStdout();
    testing::ScriptSystem script(std::string("system s\n{\ntechnique t\n{\n") + GetParam().body + "\n}\n}\n");
    // Ends the capture before any check, so that the output of a failing check is not swallowed.
    const std::string printed = ::testing::internal::GetCapturedStdout();
    // Joined up, the first row looks for ".pu:7: mass nan is not a finite number; the value is
    // ignored". Searching from .pu: on leaves the name of the file open.
    EXPECT_NE(printed.find(std::string(".pu:") + GetParam().message + " is not a finite number; the value is ignored"),
              std::string::npos)
        << printed;
    // A refused number costs only its property: the technique is still created.
    ASSERT_NE(script.technique(), nullptr);
}

// The line number is 5 plus the lines before the property: the emitter's word and brace put mass
// at 7, and the curve's own word and brace put control_point at 9. For vectors and points only the
// offending part is quoted. 1e39 is finite as a double but beyond the largest float, about 3.4e38,
// so it is refused like inf.
INSTANTIATE_TEST_SUITE_P(
    Cases, NonFiniteNumbers,
    mosaic_params::Values(NonFiniteCase{"EmitterMass", "emitter Point\n{\n mass nan\n}", "7: mass nan"},
                      NonFiniteCase{"EmitterVelocity", "emitter Point\n{\n velocity inf\n}", "7: velocity inf"},
                      NonFiniteCase{"VectorPart", "emitter Point\n{\n position 1 -nan 2\n}", "7: position -nan"},
                      NonFiniteCase{"PastFloatRange", "default_particle_width 1e39", "5: default_particle_width 1e39"},
                      NonFiniteCase{"PathPoint", "affector PathFollower\n{\n path_follower_point 0 -inf 0\n}",
                                    "7: path_follower_point -inf"},
                      NonFiniteCase{"CurvePoint",
                                    "emitter Point\n{\n velocity dyn_curved_linear\n {\n  control_point 0 nan\n }\n}",
                                    "9: control_point nan"}),
    [](const ::testing::TestParamInfo<NonFiniteCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mosaic
