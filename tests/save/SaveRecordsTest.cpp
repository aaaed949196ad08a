// Tests of the saved-game records: writing and reading back, and refusing malformed texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/SavedCell.h"
#include "save/SaveRecords.h"

namespace hexmerge {
namespace {

enum class Kind { BaseData, CurrentAndStoredPieces, Board, AddStepTime, Advert, StatisticsRecord };

// Reads `text` as a record of `kind` and writes it again; none when the reader refuses it.
std::optional<std::string> Reformat(Kind kind, const std::string& text, std::string* fault) {
    switch (kind) {
        case Kind::BaseData:
            if (auto r = SaveRecords::ParseBaseData(text, fault)) {
                return SaveRecords::Format(*r);
            }
            break;
        case Kind::CurrentAndStoredPieces:
            if (auto r = SaveRecords::ParseCurrentAndStored(text, fault)) {
                return SaveRecords::Format(*r);
            }
            break;
        case Kind::Board:
            if (auto r = SaveRecords::ParseBoard(text, fault)) {
                return SaveRecords::Format(*r);
            }
            break;
        case Kind::AddStepTime:
            if (auto r = SaveRecords::ParseAddStepTime(text, fault)) {
                return SaveRecords::FormatAddStepTime(*r);
            }
            break;
        case Kind::Advert:
            if (auto r = SaveRecords::ParseAdvert(text, fault)) {
                return SaveRecords::Format(*r);
            }
            break;
        case Kind::StatisticsRecord:
            if (auto r = SaveRecords::ParseStatistics(text, fault)) {
                return SaveRecords::Format(*r);
            }
            break;
    }
    return std::nullopt;
}

struct RoundTripCase {
    const char* name;
    Kind kind;
    const char* text;
    const char* written;  // what the writer makes of the values read
};

class RecordRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RecordRoundTripTest, ReadingAndWritingGivesTheWritersText) {
    const RoundTripCase& c = GetParam();
    std::string fault;
    EXPECT_EQ(Reformat(c.kind, c.text, &fault), std::optional<std::string>(c.written)) << fault;
}

INSTANTIATE_TEST_SUITE_P(
    Records, RecordRoundTripTest,
    ::testing::Values(
        RoundTripCase{"BaseDataWithAnEmptiedItem", Kind::BaseData, "1200,0,605,1,606,0",
                      "1200,0,605,1,606,0"},
        RoundTripCase{"BaseDataOfAFreshGame", Kind::BaseData, "0,0,605,1,606,1,607,1,608,1",
                      "0,0,605,1,606,1,607,1,608,1"},
        RoundTripCase{"BaseDataLibraryKeepsRecordOrder", Kind::BaseData, "7,3,608,2,605,4",
                      "7,3,608,2,605,4"},
        RoundTripCase{"BaseDataNegativeWatchAsStored", Kind::BaseData, "10,-4", "10,-4"},
        RoundTripCase{"NewPieceWithoutStoredPiece", Kind::CurrentAndStoredPieces, "203,0", "203,0"},
        RoundTripCase{"TwoCells", Kind::Board, "5,101,12,100,1;6,0,0,150",
                      "5,101,12,100,1;6,0,0,150"},
        RoundTripCase{"EmptyCellWithTwoBuffs", Kind::Board, "7,0,0,100,2,3", "7,0,0,100,2,3"},
        RoundTripCase{"AdvertWithRefill", Kind::Advert, "0,607", "0,607"},
        RoundTripCase{"AdvertRescueOnly", Kind::Advert, "1", "1"},
        RoundTripCase{"AdvertTwoRefills", Kind::Advert, "0,606,607", "0,606,607"},
        RoundTripCase{"StatisOfAPlayedGame", Kind::StatisticsRecord,
                      "2;15;4;101,9,102,6;102,3,501,1;2,1", "2;15;4;101,9,102,6;102,3,501,1;2,1"},
        RoundTripCase{"StatisOfAFreshGame", Kind::StatisticsRecord, "0;0;0;;;", "0;0;0;;;"},
        RoundTripCase{"StepClockStamp", Kind::AddStepTime, "1800000000", "1800000000"},
        RoundTripCase{"StepClockStampBeyond32Bits", Kind::AddStepTime, "-9000000000",
                      "-9000000000"},
        // Readers take white space around a field and a sign; the writers put neither.
        RoundTripCase{"FieldsWithSpacesAndSigns", Kind::BaseData, " 12 ,+3,\t605 , -1",
                      "12,3,605,-1"},
        RoundTripCase{"CellWithSpaces", Kind::Board, " 1 , 101 , 2 , 100 ", "1,101,2,100"},
        RoundTripCase{"StampWithSpaces", Kind::AddStepTime, " +42 ", "42"}),
    [](const ::testing::TestParamInfo<RoundTripCase>& param) {
        return std::string(param.param.name);
    });

TEST(SaveRecordsTest, RecordValuesFieldByField) {
    std::string fault;
    const auto base = SaveRecords::ParseBaseData("1200,0,605,1,606,0", &fault);
    ASSERT_TRUE(base) << fault;
    EXPECT_EQ(base->score, 1200);
    EXPECT_EQ(base->watch, 0);
    EXPECT_EQ(base->library, (SaveRecords::Pairs{{605, 1}, {606, 0}}));

    const auto pieces = SaveRecords::ParseCurrentAndStored("203,104", &fault);
    ASSERT_TRUE(pieces) << fault;
    EXPECT_EQ(pieces->newPieceId, 203);
    EXPECT_EQ(pieces->savePieceId, 104);

    const auto advert = SaveRecords::ParseAdvert("1,606,607", &fault);
    ASSERT_TRUE(advert) << fault;
    EXPECT_TRUE(advert->rescueUsed);
    EXPECT_EQ(advert->buySkillList, (std::vector<int>{606, 607}));
    // The flag is the exact text "1" only.
    EXPECT_FALSE(SaveRecords::ParseAdvert(" 1", &fault)->rescueUsed);
    EXPECT_FALSE(SaveRecords::ParseAdvert("2", &fault)->rescueUsed);

    const auto statistics =
        SaveRecords::ParseStatistics("2;15;4;101,9,102,6;102,3,501,1;2,1", &fault);
    ASSERT_TRUE(statistics) << fault;
    EXPECT_EQ(statistics->rewardViews, 2);
    EXPECT_EQ(statistics->stepsUsed, 15);
    EXPECT_EQ(statistics->mergeCount, 4);
    EXPECT_EQ(statistics->drawnPieces, (SaveRecords::Pairs{{101, 9}, {102, 6}}));
    EXPECT_EQ(statistics->piecesMade, (SaveRecords::Pairs{{102, 3}, {501, 1}}));
    EXPECT_EQ(statistics->skillUses, (SaveRecords::Pairs{{2, 1}}));
}

TEST(SavedCellTest, CellRecordFields) {
    const SavedCell full = SaveRecords::ParseCell("5,101,12,100,1").value();
    EXPECT_EQ(full.m_cellTag, 5);
    EXPECT_EQ(full.m_pieceId, 101);
    EXPECT_EQ(full.m_placementStamp, 12);
    EXPECT_EQ(full.m_scoreCoefficient, 100);
    EXPECT_EQ(full.m_buffIds, (std::vector<std::int32_t>{1}));

    const SavedCell four = SaveRecords::ParseCell("6,0,0,150").value();
    EXPECT_EQ(four.m_scoreCoefficient, 150);
    EXPECT_TRUE(four.m_buffIds.empty());

    const SavedCell buffs = SaveRecords::ParseCell("7,0,0,100,2,3").value();
    EXPECT_EQ(buffs.m_pieceId, 0);
    EXPECT_EQ(buffs.m_buffIds, (std::vector<std::int32_t>{2, 3}));

    EXPECT_FALSE(SaveRecords::ParseCell("7,0,x,100"));
    EXPECT_FALSE(SaveRecords::ParseCell("7,0,0"));
}

struct MalformedCase {
    const char* name;
    Kind kind;
    const char* text;
    const char* fault;  // part of the reason given
};

class MalformedRecordTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedRecordTest, IsRefusedWithItsReason) {
    const MalformedCase& c = GetParam();
    std::string fault;
    EXPECT_EQ(Reformat(c.kind, c.text, &fault), std::nullopt);
    EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
}

INSTANTIATE_TEST_SUITE_P(
    Records, MalformedRecordTest,
    ::testing::Values(
        MalformedCase{"BaseDataNonNumeric", Kind::BaseData, "1200,x", "field 2 \"x\""},
        MalformedCase{"BaseDataWithoutWatch", Kind::BaseData, "1200", "1 field"},
        MalformedCase{"BaseDataItemWithoutCount", Kind::BaseData, "1200,0,605",
                      "id without a count"},
        MalformedCase{"BaseDataItemTwice", Kind::BaseData, "1,0,605,1,605,2", "605 twice"},
        MalformedCase{"BaseDataEmptyField", Kind::BaseData, "1,,0", "field 2 \"\""},
        MalformedCase{"BaseDataBeyond32Bits", Kind::BaseData, "3000000000,0", "field 1"},
        MalformedCase{"BaseDataDecimalPoint", Kind::BaseData, "1.5,0", "field 1"},
        MalformedCase{"BaseDataSignWithoutDigits", Kind::BaseData, "+,0", "field 1"},
        MalformedCase{"PiecesMissingStored", Kind::CurrentAndStoredPieces, "203", "1 field"},
        MalformedCase{"PiecesOneTooMany", Kind::CurrentAndStoredPieces, "203,0,0", "3 fields"},
        MalformedCase{"CellMissingCoefficient", Kind::Board, "5,101,12",
                      "cell record 1 \"5,101,12\""},
        MalformedCase{"SecondCellNonNumeric", Kind::Board, "5,101,12,100;6,0,a,100",
                      "cell record 2"},
        MalformedCase{"CellOffTheBoard", Kind::Board, "38,0,0,100", "no cell 38"},
        MalformedCase{"CellTwice", Kind::Board, "5,0,0,100;5,101,1,100", "twice"},
        MalformedCase{"TrailingCellSeparator", Kind::Board, "5,0,0,100;", "cell record 2"},
        MalformedCase{"StampNonNumeric", Kind::AddStepTime, "soon", "\"soon\""},
        MalformedCase{"AdvertFlagNonNumeric", Kind::Advert, "yes,605", "field 1"},
        MalformedCase{"AdvertRefillNonNumeric", Kind::Advert, "0,bomb", "field 2"},
        MalformedCase{"StatisFiveSections", Kind::StatisticsRecord, "0;0;0;;", "5 sections"},
        MalformedCase{"StatisCounterNonNumeric", Kind::StatisticsRecord, "0;x;0;;;", "field 2"},
        MalformedCase{"StatisOddPairs", Kind::StatisticsRecord, "0;0;0;101;;", "section 4"},
        MalformedCase{"StatisRepeatedSkill", Kind::StatisticsRecord, "0;0;0;;;2,1,2,1", "twice"}),
    [](const ::testing::TestParamInfo<MalformedCase>& param) {
        return std::string(param.param.name);
    });

}  // namespace
}  // namespace hexmerge
