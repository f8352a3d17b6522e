// Effect template, particle-system and fog records as scripts read and write them, against the
// effects bank.
#include <gtest/gtest.h>

#include "effects/tests/binding/engine_binding_support.h"

namespace {

using bindingtest::EngineBindingTest;
using effectstest::Bank;
using effectstest::SameTemplate;

// Runs short Lua snippets through eval, which hands back their result or their error as text, and
// then reads the same records natively to see what really changed. getEffectDescriptionP gives a
// script the factory's own template, while getEffectDescription gives a copy that reaches the
// factory only through changeEffect. Each test first asserts that the fixture has started. Within
// a test, changes to live templates stay in the factory, so later steps may build on earlier ones
// and their order matters.
class EffectRecordsTest : public EngineBindingTest {};

TEST_F(EffectRecordsTest, LiveTemplateChangesAtOnceAndCopyOnlyThroughChangeEffect) {
    ASSERT_TRUE(started);
    // Held as a string of its own, because a reference would follow the template and hide a
    // change.
    const std::string before = factory.templateEntry(12)->FileName;
    EXPECT_EQ(eval("local d = getEffectDescription(12) d.FileName = 'copy.dds' return d.FileName"), "copy.dds");
    EXPECT_EQ(factory.templateEntry(12)->FileName, before) << "a copy changes nothing";
    EXPECT_EQ(eval("getEffectDescriptionP(12).FileName = 'live.dds' return getEffectDescriptionP(12).FileName"),
              "live.dds");
    EXPECT_EQ(factory.templateEntry(12)->FileName, "live.dds");
    EXPECT_EQ(eval("local d = getEffectDescription(12) d.RenderType = 6 changeEffect(13, d) return 1"), "1");
    // changeEffect stores the whole record and not just the field that was set: kind 13 also takes
    // the name live.dds, which kind 12 was given in the step before.
    EXPECT_EQ(factory.templateEntry(13)->RenderType, 6);
    EXPECT_EQ(factory.templateEntry(13)->FileName, "live.dds");
    // A kind outside the bank: nil for the live entry, nothing changed, no crash.
    EXPECT_EQ(eval("return getEffectDescriptionP(1801)"), "nil");
    EXPECT_EQ(eval("changeEffect(-1, getEffectDescription(3)) return 2"), "2");
    // Three copies were handed out above, two of kind 12 and one of kind 3, and they were held by
    // nothing that outlives its snippet. The count is read only after the requested collection and
    // an update.
    host.requestGarbageCollection();
    host.update();
    EXPECT_EQ(ScriptBindingAdoptedCount(host.state()), 0u) << "copies were collected";
}

TEST_F(EffectRecordsTest, EmbeddedRecordsPointIntoTheTemplateAndAssignmentsCopy) {
    ASSERT_TRUE(started);
    EXPECT_EQ(eval(R"(
        local t = getEffectDescriptionP(20)
        local m = t.MaterialColors
        m.Diffuse.a = 0.25
        t.LocalPosition.y = 7
        t.OrientedSprite.IsTargetted = true
        t.Geometry.DynamicGeometryParams.isAnimationDependent = true
        return t.Geometry.DynamicGeometryParams.isAnimationDependent)"),
              "true");
    const enEffectsCreationParameters& t = *factory.templateEntry(20);
    // The script set this through a local that held MaterialColors. Finding 0.25 in the template
    // shows that the local pointed into it and was no copy.
    EXPECT_EQ(t.MaterialColors.diffuse.a, 0.25f);
    EXPECT_EQ(t.LocalPosition.y, 7.0f);
    EXPECT_EQ(t.OrientedSprite.IsTargetted, 1);
    EXPECT_EQ(t.Geometry.DynamicGeometryParams.isAnimationDependent, 1) << "stored as the 32-bit value 1";
    // Geometry assignment copies its texture name as a text of its own.
    EXPECT_EQ(eval(R"(
        local a = getEffectDescriptionP(21)
        local b = getEffectDescriptionP(22)
        a.Geometry.TextureSkinFileName = 'first.txs'
        b.Geometry = a.Geometry
        a.Geometry.TextureSkinFileName = 'second.txs'
        return b.Geometry.TextureSkinFileName)"),
              "first.txs");
    // Kind 21 was renamed to second.txs after the assignment, so a shared name would show up here
    // as second.txs.
    EXPECT_EQ(factory.templateEntry(22)->Geometry.TextureSkinFileName, "first.txs");
}

TEST_F(EffectRecordsTest, ParticleTypesAndCurvesAreBoundedArraysIntoTheTemplate) {
    ASSERT_TRUE(started);
    EXPECT_EQ(eval(R"(
        local e = getEffectDescriptionP(30).PS.PSDescription
        e.ParticleTypesParams[1].TextureName = 'spark.dds'
        e.ParticleTypesParams[3] = e.ParticleTypesParams[1]
        e.ParticleTypesParams[1].TextureName = 'other.dds'
        e.ParticleTypesParams[2].SizeOverTime[1].TimePercent = 50
        e.ParticleTypesParams[2].InitialNumberOfParticles = -1
        e.ParticleTypesNumber = 2
        return e.ParticleTypesParams[2].InitialNumberOfParticles)"),
              "4294967295");
    // Script indices start at 1 and native ones at 0, so the script's entry 3 is [2] here.
    // InitialNumberOfParticles reads back as an unsigned 32-bit number, which is why the -1 stored
    // above returned as 4294967295, or 2^32 - 1.
    const enParticleEmitter& e = factory.templateEntry(30)->PS->PSDescription;
    // Entry 3 was assigned while entry 1 was still called spark.dds, and entry 1 was renamed only
    // afterwards. The two different names show that the assignment copied the record.
    EXPECT_EQ(e.ParticleTypesParams[2].TextureName, "spark.dds");
    EXPECT_EQ(e.ParticleTypesParams[0].TextureName, "other.dds");
    EXPECT_EQ(e.ParticleTypesParams[1].SizeOverTime.keys[0].TimePercent, 50.0f);
    EXPECT_EQ(e.ParticleTypesNumber, 2);
    // Each snippet has to fail with the text beside it. With ten particle types numbered from 1,
    // the indices 0 and 11 are the nearest ones outside the array at either end.
    const struct {
        const char* code;
        const char* error;
    } refusals[] = {
        {"return getEffectDescriptionP(30).PS.PSDescription.ParticleTypesParams[11]", "array indexing out of range."},
        {"return getEffectDescriptionP(30).PS.PSDescription.ParticleTypesParams[0]", "array indexing out of range."},
        {"return getEffectDescriptionP(30).PS.PSDescription.ParticleTypesParams[1].SizeOverTime[11]",
         "array indexing out of range."},
        // Setters check what they store: a number where a record belongs, a text for a number.
        {"getEffectDescriptionP(30).PS.PSDescription.ParticleTypesParams[1] = 5", "invalid type in variable assignment."},
        {"getEffectDescriptionP(30).PS.PSDescription.ParticleTypesParams[1].SizeOverTime[1] = getEffectDescriptionP(1)",
         "invalid type in variable assignment."},
        {"getEffectDescriptionP(30).Geometry = D3DXVECTOR3:new()", "invalid type in variable assignment."},
        {"getEffectDescriptionP(30).RenderType = 'x'", "invalid type in variable assignment."},
        {"getEffectDescriptionP(30).isPlacesVisible = 1", "invalid type in variable assignment."},
        {"getEffectDescriptionP(30).FileName = nil", "invalid type in variable assignment."},
    };
    for (const auto& r : refusals) {
        // A failing snippet does not throw here: its error comes back as the outcome. The text is
        // searched for within it, so anything else in the message does not matter.
        const std::string outcome = eval(r.code);
        EXPECT_NE(outcome.find(r.error), std::string::npos) << r.code << " gave " << outcome;
    }
}

// A template that is no particle system holds no particle records until something changes them;
// a script reaches them as it reaches any template's, changes them in place and copies them whole.
TEST_F(EffectRecordsTest, AScriptReachesTheParticleRecordsOfATemplateWithoutThem) {
    ASSERT_TRUE(started);
    // The script below spells this kind out as 20, so the two must be changed together.
    const int32_t plain = 20;
    ASSERT_NE(factory.templateEntry(plain)->EffectClassType, 3);
    // Has to be checked before the script runs, since the script's writes are what give this
    // template records of its own. If it had them already, the test would prove nothing.
    ASSERT_FALSE(factory.templateEntry(plain)->PS.made());
    EXPECT_EQ(eval(R"(
        local e = getEffectDescriptionP(20).PS.PSDescription
        local before = e.ParticleTypesParams[2].TextureName
        e.ParticleTypesParams[2].BaseSize = 7
        e.ParticleTypesNumber = 2
        return before .. ' ' .. getEffectDescriptionP(20).PS.PSDescription.ParticleTypesParams[2].BaseSize)"),
              "smoke.dds 7");
    const enParticleEmitter& e = factory.templateEntry(plain)->PS->PSDescription;
    // This is the script's entry 2. Its texture name read smoke.dds before the write, so the
    // script saw the default values first.
    EXPECT_EQ(e.ParticleTypesParams[1].BaseSize, 7.0f);
    EXPECT_EQ(e.ParticleTypesNumber, 2);
    // A whole part assigned: the values are copied, the two templates stay apart.
    EXPECT_EQ(eval(R"(
        local a = getEffectDescriptionP(21)
        a.PS = getEffectDescriptionP(37).PS
        a.PS.PSDescription.ParticleTypesNumber = 9
        return getEffectDescriptionP(37).PS.PSDescription.ParticleTypesNumber)"),
              "3");
    // Kind 21 took its particle part from kind 37 and then set the number to 9. Kind 37 must still
    // match its bank entry in full, not only in the number 3 that the script read.
    EXPECT_TRUE(SameTemplate(*factory.templateEntry(37), Bank(37)));
    // The texture name of the script's entry 3 has to come along, which shows that the assignment
    // carried the particle records and not just the number of types.
    EXPECT_EQ(factory.templateEntry(21)->PS->PSDescription.ParticleTypesParams[2].TextureName,
              Bank(37).PS->PSDescription.ParticleTypesParams[2].TextureName);
    EXPECT_EQ(factory.templateEntry(21)->PS->PSDescription.ParticleTypesNumber, 9);
    // A copy of a template without particle records reads the defaults, and its own changes stay its own.
    EXPECT_EQ(eval(R"(
        local c = getEffectDescription(22)
        c.PS.PSDescription.EmitterLifeTime = 5
        return c.PS.PSDescription.EmitterLifeTime .. ' ' .. getEffectDescriptionP(22).PS.PSDescription.EmitterLifeTime)"),
              "5 10000");
}

TEST_F(EffectRecordsTest, TemplateCurveListTakesOnlyCurvesOnNamedFields) {
    ASSERT_TRUE(started);
    // Emptied first, so that the exact size checked below counts only what the script adds.
    factory.templateEntry(40)->clearInterpolators();
    EXPECT_EQ(eval(R"(
        local t = getEffectDescriptionP(40)
        local c = createInterpolator()
        c:addKey(0, 1) c:addKey(1, 2) c:finalize(false)
        t:addInterpolator(c, getFieldOffset(3))
        t:addInterpolator(nil, getFieldOffset(3))
        t:addInterpolator(c, 12345)
        t:addInterpolator(c, getFieldOffset(99))
        return 1)"),
              "1");
    // Four calls were made and one curve stays. The nil curve, the field 12345 and the result of
    // getFieldOffset(99) are each dropped without an error, as the script still runs on to its
    // return. The size is asserted because the next line reads entry 0.
    ASSERT_EQ(factory.templateEntry(40)->interpolators.size(), 1u);
    EXPECT_EQ(factory.templateEntry(40)->interpolators[0].field, getFieldOffset(3));
    EXPECT_EQ(eval("getEffectDescriptionP(40):clearInterpolators() return 1"), "1");
    EXPECT_TRUE(factory.templateEntry(40)->interpolators.empty());
}

// The record is kept in the global FOG because each eval is a snippet of its own and its locals
// are gone by the next one. The last snippet deletes it, so nothing after that may use FOG.
TEST_F(EffectRecordsTest, FogRecordsOwnTheirKeyListsAndCopyOnAssignment) {
    ASSERT_TRUE(started);
    EXPECT_EQ(eval(R"(
        local f = fogCreationParams:new()
        local n = f.textureName
        local s = f.sizePercentKeys
        s:addKey(0, 1) s:addKey(0.5, 2) s:addKey(1, 3)
        local a = enStaticInterpolatorKeysList:new()
        a:addKey(0, 9)
        f.transparencyKeys = a
        a:addKey(1, 8)
        a:delete()
        f.startingPosVariance.x = 4
        FOG = f
        return n == '')"),
              "true");
    // The record's own lists, read through the native record behind the global.
    EXPECT_EQ(eval(R"(
        local f = FOG
        f.textureName = 'fog.dds'
        return tostring(f.startingPosVariance.x) .. f.textureName)"),
              "4fog.dds");
    // addKey needs both numbers; with one missing, the call raises an error that names the
    // function.
    EXPECT_NE(eval("enStaticInterpolatorKeysList:new():addKey(1)").find("error in function 'addKey'."),
              std::string::npos);
    // After delete the script variable still exists, but a call through it must be refused with an
    // error and not reach the freed list.
    EXPECT_NE(eval("local l = enStaticInterpolatorKeysList:new() l:delete() l:addKey(1, 2)").find("invalid 'self'"),
              std::string::npos);
    // Deleting the record retires the values that point into it.
    EXPECT_NE(eval("local s = FOG.sizePercentKeys FOG:delete() s:addKey(1, 2)").find("invalid 'self'"),
              std::string::npos);
}

}  // namespace
