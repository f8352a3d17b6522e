// The template record as a value: copies, self-assignment, its lists and its particle records.
#include <gtest/gtest.h>

#include "effects/tests/effects_test_support.h"
#include "scene/curves/field_selectors.h"

namespace {

using namespace effectstest;

// The keys sit at 0 and 1 with the values a and b, so TwoKeyCurve(1, 2) has keys[1].value equal to
// 2.
enInterpolator TwoKeyCurve(float a, float b) {
    enInterpolator curve;
    const enInterpolatorKey keys[2] = {{0, a}, {1, b}};
    curve.setup(1, 0, 1.0f, 10.0f, 2, keys, 0.0f);
    return curve;
}

// The copy is edited in three kinds of storage: a string, a list and the particle records. If any
// of them were shared with the factory's entry, the edit would show up in the last comparison
// against Bank(kind).
TEST(TemplateRecord, ACopyEqualsItsTemplateAndChangesNothingInTheBank) {
    enEffectsFactory factory;
    for (int32_t kind : {21, 127, 227, 278, 304, 798}) {
        enEffectsCreationParameters copy;
        ASSERT_TRUE(factory.getTemplate(kind, copy));
        std::string why;
        EXPECT_TRUE(SameTemplate(copy, *factory.templateEntry(kind), &why)) << kind << ": " << why;
        copy.FileName = "changed";
        copy.childEffects.push_back({5, {}});
        copy.PS->PSDescription.ParticleTypesParams[9].TextureName = "other.dds";
        // This must report a difference, which also shows that SameTemplate does not simply accept
        // everything.
        EXPECT_FALSE(SameTemplate(copy, *factory.templateEntry(kind)));
        EXPECT_TRUE(SameTemplate(*factory.templateEntry(kind), Bank(kind))) << kind;
    }
}

// Kind 278 brings three curves, and one child is pushed so that neither list is empty. An
// assignment that cleared its lists before reading the source would lose both here.
TEST(TemplateRecord, SelfAssignmentKeepsBothLists) {
    enEffectsCreationParameters record = Bank(278);
    record.childEffects.push_back({228, {}});
    enEffectsCreationParameters& alias = record;
    record = alias;
    EXPECT_EQ(record.interpolators.size(), 3u);
    ASSERT_EQ(record.childEffects.size(), 1u);
    EXPECT_EQ(record.childEffects[0].kind, 228);
    EXPECT_TRUE(SameCurve(record.interpolators[0].interpolator, Bank(278).interpolators[0].interpolator));
}

// Each source lacks or replaces what the record held before: the three curves of 278 must vanish
// under 21, which has none, and 227 then brings its single child. Appending instead of replacing
// would leave the old curves behind.
TEST(TemplateRecord, AssignmentReplacesTheLists) {
    enEffectsCreationParameters record = Bank(278);
    record = Bank(21);
    EXPECT_TRUE(record.interpolators.empty());
    EXPECT_TRUE(SameTemplate(record, Bank(21)));
    record = Bank(227);
    ASSERT_EQ(record.childEffects.size(), 1u);
    EXPECT_EQ(record.childEffects[0].kind, 228);
}

// With a count of 3 the records in use are 0 to 2, so 3 is the first one past the end. A copy loop
// bounded by ParticleTypesNumber would drop both edits.
TEST(TemplateRecord, RecordsBeyondTheCountAreKeptAndCopied) {
    enEffectsCreationParameters record = Bank(37);
    ASSERT_EQ(record.PS->PSDescription.ParticleTypesNumber, 3);
    record.PS->PSDescription.ParticleTypesParams[3].TextureName = "fourth.dds";
    record.PS->PSDescription.ParticleTypesParams[9].BaseSize = 9.0f;
    const enEffectsCreationParameters copy = record;
    EXPECT_EQ(copy.PS->PSDescription.ParticleTypesParams[3].TextureName, "fourth.dds");
    EXPECT_EQ(copy.PS->PSDescription.ParticleTypesParams[9].BaseSize, 9.0f);
}

// Scripts keep pointers into a template's particle records: once made they stay where they are
// when the template is assigned over, even from one without particle records of its own.
TEST(TemplateRecord, ParticleRecordsStayInPlaceWhenTheTemplateIsAssignedOver) {
    enEffectsCreationParameters record = Bank(37);
    ASSERT_TRUE(record.PS.made());
    const enPSCreationParameters* where = &record.PS.edit();
    // Kind 0 has no particle records, so the existing block is reset to default values at the same
    // address instead of being freed.
    record = Bank(0);
    EXPECT_EQ(&record.PS.edit(), where);
    EXPECT_TRUE(record.PS.get() == enPSCreationParameters{});
    record = Bank(37);
    EXPECT_EQ(&record.PS.edit(), where);
    EXPECT_TRUE(SameTemplate(record, Bank(37)));
    enEffectsCreationParameters plain = Bank(0);
    EXPECT_FALSE(plain.PS.made()) << "a copy of a template without particle records makes none";
}

TEST(TemplateRecord, AddInterpolatorCopiesTheCurve) {
    enEffectsCreationParameters record;
    enInterpolator curve = TwoKeyCurve(1, 2);
    record.addInterpolator(curve, kFieldScaleY);
    // Changed after the add: the stored key must still read 2, not 50, which proves the record
    // keeps its own keys.
    curve.keys[1].value = 50;
    ASSERT_EQ(record.interpolators.size(), 1u);
    EXPECT_EQ(record.interpolators[0].interpolator.keys[1].value, 2.0f);
    EXPECT_EQ(record.interpolators[0].field, kFieldScaleY);
    EXPECT_EQ(record.interpolators[0].zero, 0);
    record.addInterpolator(curve, kFieldScaleX);
    EXPECT_EQ(record.interpolators.size(), 2u);
    record.clearInterpolators();
    EXPECT_TRUE(record.interpolators.empty());
}

}  // namespace
