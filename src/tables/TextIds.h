// The ids, in the text table, of the texts the code shows by name; one list for every folder
// and the simulator, so one text never goes by two names.
#pragma once

namespace hexmerge {

// The end-of-game dialogs.
inline constexpr int kNoStepText = 1;
inline constexpr int kRescueOfferText = 2;
inline constexpr int kCollectableText = 3;
inline constexpr int kLibraryItemText = 4;
inline constexpr int kRescueUsedAllItemsText = 5;
// The rescue is used: a used-up bomb or refresh on the bar may be refilled once for free.
inline constexpr int kRescueUsedText = 6;

// Refilling a used-up item of the bar.
inline constexpr int kRefillOfferText = 112;
inline constexpr int kAlreadyRefilledText = 113;

// Buttons.
inline constexpr int kOkText = 500;
inline constexpr int kYesText = 501;
inline constexpr int kNoText = 502;
inline constexpr int kRescueYesText = 503;
inline constexpr int kEndGameText = 504;
inline constexpr int kKeepLookingText = 511;
inline constexpr int kMusicOnText = 513;
inline constexpr int kMusicOffText = 514;
inline constexpr int kSoundOnText = 515;
inline constexpr int kSoundOffText = 516;

// The main screen: the step count, held at its maximum.
inline constexpr int kMaxStepsText = 540;
// What the browser page's screen reader says after a turn: it made a piece; it scored without
// making one; it did neither ({piece}, {points} and {score} are filled in).
inline constexpr int kTurnMadeText = 541;
inline constexpr int kTurnScoredText = 542;
inline constexpr int kTurnScoreText = 543;
// What it says of the control the keys highlight: a board cell with a piece, an empty one, an
// item of the bar ({cell}, {piece} and {count} are filled in).
inline constexpr int kFocusCellText = 544;
inline constexpr int kFocusEmptyCellText = 545;
inline constexpr int kFocusItemText = 546;

// Notices of a saved game that cannot be written.
inline constexpr int kKeptInMemoryText = 2001;
inline constexpr int kSavingAgainText = 2002;
inline constexpr int kPlayingWithoutSaveText = 2003;
inline constexpr int kDiskFullText = 2011;
inline constexpr int kReadOnlyText = 2012;
inline constexpr int kDiskErrorText = 2013;
inline constexpr int kOtherFaultText = 2014;

// Notices of a saved game set aside, or shared with another page.
inline constexpr int kSetAsideText = 2101;
inline constexpr int kStorageUnreadableText = 2102;
inline constexpr int kOpenElsewhereText = 2103;
inline constexpr int kPlayHereText = 2104;
inline constexpr int kNotSavedHereText = 2105;
inline constexpr int kTakenOverText = 2106;
inline constexpr int kMayBeClearedText = 2107;

// Exporting and importing the game.
inline constexpr int kExportGameText = 2111;
inline constexpr int kImportGameText = 2112;
inline constexpr int kExportedText = 2113;
inline constexpr int kExportFailedText = 2114;
inline constexpr int kImportQuestionText = 2115;
inline constexpr int kImportedText = 2116;
inline constexpr int kImportDamagedText = 2117;
inline constexpr int kImportForeignText = 2118;
inline constexpr int kImportNewerText = 2119;
inline constexpr int kImportDropText = 2120;
inline constexpr int kImportUnreadableText = 2121;

}  // namespace hexmerge
