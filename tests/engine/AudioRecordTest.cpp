// The headless audio record: bounded, and numbered so a reader can tell what it missed.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/HeadlessAudioBackend.h"

namespace {

// Adds ten events more than an engine::AudioRecord keeps and checks that the oldest fall out while
// the total and the numbering go on, also after Clear().
TEST(AudioRecordTest, KeepsTheMostRecentEventsAndCountsAll) {
    engine::AudioRecord record;
    const std::size_t added = engine::AudioRecord::kKept + 10;
    for (std::size_t i = 0; i < added; ++i) {
        record.Add({"sound", engine::AudioEvent::Kind::Play, "clip" + std::to_string(i), false});
    }
    EXPECT_EQ(record.Kept().size(), engine::AudioRecord::kKept);
    EXPECT_EQ(record.Total(), added);
    // Events are numbered from 0, so numbers 0 to 9 have dropped out and clip10 is the oldest
    // left.
    EXPECT_EQ(record.FirstKept(), 10u);
    EXPECT_EQ(record.Kept().front().clip, "clip10");
    EXPECT_EQ(record.Kept().back().clip, "clip" + std::to_string(added - 1));

    record.Clear();
    EXPECT_TRUE(record.Kept().empty());
    EXPECT_EQ(record.FirstKept(), added) << "clearing forgets events, not their numbers";
}

}  // namespace
