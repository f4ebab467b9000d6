// The store the records' texts stand in: kept texts never move, whatever
// their sizes, and a cut slice finds its whole slice again.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "test_support.h"

namespace {

TEST(TextStore, KeptTextsStayPutWhileTheStoreGrows) {
  TTextStore store;
  std::vector<std::string> texts;
  std::vector<std::string_view> kept;
  // Small texts fill shared blocks; every hundredth is longer than a quarter
  // of a block and gets one of its own, between shared ones.
  for (int i = 0; i < 5000; ++i) {
    std::string text = i % 100 == 99 ? std::string(40000 + i, static_cast<char>('a' + i % 26))
                                     : "w" + std::to_string(i) + std::string(i % 50, '.');
    kept.push_back(store.Keep(text));
    texts.push_back(std::move(text));
  }
  for (size_t i = 0; i < texts.size(); ++i) {
    ASSERT_EQ(kept[i], texts[i]) << i;
    EXPECT_NE(kept[i].data(), texts[i].data()) << i;
  }
  EXPECT_TRUE(store.Keep("").empty());
}

TEST(TextStore, ACutSliceFindsItsWholeSlice) {
  TTokenList list;
  list.push_back(std::make_unique<TToken>("x", Word, 0, 1));
  TToken& record = *list.back();
  record.SrcText = list.Store().KeepCutSlice("      x = 1", "      x = 1     CARD0010");
  record.SliceCut = true;
  EXPECT_EQ(record.SrcText, "      x = 1");
  EXPECT_EQ(record.ExactText(), "      x = 1     CARD0010");
  record.SrcText = list.Store().KeepCutSlice("", "CARD0020");
  EXPECT_EQ(record.ExactText(), "CARD0020");
  record.SliceCut = false;
  EXPECT_EQ(record.ExactText(), "");
}

// The records point into the list's own copy of the source or its store,
// so the bytes they were read from may go.
TEST(TextStore, RecordsOutliveTheSourceTheyWereReadFrom) {
  TRecordingReporter reporter;
  TTokenList list;
  {
    // A doubled quote, and a carriage return inside a word, which the
    // reader leaves out: two texts that are no slice of the source.
    std::string source = "      x = 'it''s'\n      y = x // 'z'\n      w = a\rb\n";
    list = BuildTokenList(source, reporter);
    source.assign(source.size(), '#');
  }
  std::string words;
  for (const auto& record : list) {
    words += std::string(record->Text) + "|";
  }
  EXPECT_EQ(words, "|x|=|'it's'||y|=|x|//|'z'||w|=|ab|||");
  TTokenList moved = std::move(list);
  EXPECT_EQ(moved.Texts().Source().substr(0, 6), "      ");
  EXPECT_TRUE(list.Texts().Source().empty());  // NOLINT(bugprone-use-after-move)
}

}  // namespace
