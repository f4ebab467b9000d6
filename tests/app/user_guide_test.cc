// The user guide explains every message the translator and the tuning
// report can print: each messages file lists its messages (Templates()),
// every message function of the file is in that list, and the fixed pieces
// of every message, the parts between its parameters, stand in
// docs/user-guide.md.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/app_messages.h"
#include "codegen/codegen_messages.h"
#include "directives/directives_messages.h"
#include "frontend/frontend_messages.h"
#include "output/output_messages.h"
#include "platform/encoding.h"
#include "platform/platform_messages.h"
#include "regions/regions_messages.h"
#include "app/report_messages.h"
#include "test_support.h"
#include "visual/visual_messages.h"

namespace {

// File is the path under src/ whose source is scanned for message functions. Templates is the
// function whose result lists the names and texts of those messages.
struct TMessagesFile {
  const char* File;  // under src/
  std::function<std::vector<platform::TMessageTemplate>()> Templates;
};

// Every file under src/ whose name ends in "_messages.cc" must appear here, or the first test
// fails.
const TMessagesFile kMessagesFiles[] = {
    {"app/app_messages.cc", app_messages::Templates},
    {"app/report_messages.cc", report_messages::Templates},
    {"codegen/codegen_messages.cc", codegen_messages::Templates},
    {"directives/directives_messages.cc", directives_messages::Templates},
    {"frontend/frontend_messages.cc", frontend_messages::Templates},
    {"output/output_messages.cc", output_messages::Templates},
    {"platform/platform_messages.cc", platform_messages::Templates},
    {"regions/regions_messages.cc", regions_messages::Templates},
    {"visual/visual_messages.cc", visual_messages::Templates},
};

// Both the files read and the files found on disk are passed through this join. A listed path and
// a found path therefore compare equal only when they are built the same way.
std::string MessagesFilePath(const std::string& file) {
  return std::string(VEXNOR_SOURCE_DIR) + "/src/" + file;
}

// The names of the functions a messages file defines that return a message.
std::set<std::string> DefinedMessages(const std::string& source) {
  std::set<std::string> names;
  // "^" matches at each line start because of multiline. Only unindented definitions returning
  // std::string are counted, and the first capture is the function name.
  std::regex definition("^std::string (\\w+)\\(", std::regex::multiline);
  for (std::sregex_iterator it(source.begin(), source.end(), definition), end; it != end; ++it) {
    names.insert((*it)[1]);
  }
  return names;
}

// The fixed pieces of a template: the lines of the text between its
// placeholders, without empty ones.
std::vector<std::string> FixedPieces(const std::string& text) {
  // "%s" and "%d" end a piece, and so does a newline; empty pieces are dropped. "a %s b %d\nc"
  // gives "a ", " b " and "c", as the last test checks. Any other "%" sequence stays in the piece.
  std::vector<std::string> pieces;
  std::string piece;
  auto flush = [&pieces, &piece] {
    if (!piece.empty()) {
      pieces.push_back(piece);
    }
    piece.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "%s") == 0 || text.compare(i, 2, "%d") == 0) {
      flush();
      // Together with the loop's own increment, this skips both characters of the placeholder.
      ++i;
    } else if (text[i] == '\n') {
      flush();
    } else {
      piece += text[i];
    }
  }
  flush();
  return pieces;
}

TEST(UserGuide, EveryMessagesFileListsEveryMessageItDefines) {
  std::set<std::string> listed;
  for (const TMessagesFile& file : kMessagesFiles) {
    SCOPED_TRACE(file.File);
    // The path is recorded before reading, so the directory walk below can match it even if the
    // checks for this file stop.
    listed.insert(MessagesFilePath(file.File));
    const std::string source = ReadFileBytes(MessagesFilePath(file.File));
    // An empty read means the file is missing or empty; the assert stops the checks for this file.
    ASSERT_FALSE(source.empty());
    std::set<std::string> inTemplates;
    for (const platform::TMessageTemplate& message : file.Templates()) {
      inTemplates.insert(message.Name);
    }
    // The sets are compared whole. A template without a matching definition fails as well as a
    // definition missing from the templates.
    EXPECT_EQ(inTemplates, DefinedMessages(source))
        << "every message function of the file belongs in its Templates()";
  }
  // A new messages file belongs in the table above.
  const std::string src = std::string(VEXNOR_SOURCE_DIR) + "/src/";
  // The suffix test requires a longer name, so a file named only "_messages.cc" is not counted.
  // Cutting off src leaves the path relative to src/, which is rebuilt with the same join as the
  // table entries.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
    const std::string name = entry.path().filename().string();
    const std::string suffix = "_messages.cc";
    if (name.size() > suffix.size() &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
      EXPECT_EQ(listed.count(MessagesFilePath(entry.path().string().substr(src.size()))), 1u)
          << entry.path();
    }
  }
}

// Each fixed piece must appear verbatim somewhere in the guide. The message text is first turned
// into UTF-8 so its bytes can be found in the guide.
TEST(UserGuide, ExplainsEveryMessageTheTranslatorCanPrint) {
  const std::string guide = ReadFileBytes(VEXNOR_SOURCE_DIR "/docs/user-guide.md");
  ASSERT_FALSE(guide.empty());
  for (const TMessagesFile& file : kMessagesFiles) {
    for (const platform::TMessageTemplate& message : file.Templates()) {
      const std::string text = platform::ToUtf8(message.Text);
      const std::vector<std::string> pieces = FixedPieces(text);
      // A message made only of placeholders would leave nothing to search for, so it fails by
      // name.
      EXPECT_FALSE(pieces.empty()) << message.Name;
      for (const std::string& piece : pieces) {
        EXPECT_NE(guide.find(piece), std::string::npos)
            << file.File << " " << message.Name << ": \"" << piece
            << "\" is not in docs/user-guide.md (message: " << text << ")";
      }
    }
  }
}

// The summary runs from "Install Unroll mxv" up to, but not including, the first "    SubRegion
// Count = 0" after it. If the start is missing, the search from npos also returns npos and the
// assert stops the test. Carriage returns are removed before the guide is searched.
TEST(UserGuide, ShowsTheRegionSummaryTheTranslatorPrintsForTheBundledExample) {
  TTempFolder folder;
  std::string path = folder.Write("matvec.f", ReadFileBytes(VEXNOR_SOURCE_DIR "/examples/matvec.f"));
  TCommandResult run = TTranslator().Run({path});
  ASSERT_TRUE(run.Ok()) << run.Output;
  size_t from = run.Output.find("Install Unroll mxv");
  size_t to = run.Output.find("    SubRegion Count = 0", from);
  ASSERT_NE(to, std::string::npos) << run.Output;
  std::string summary = run.Output.substr(from, to - from);
  summary.erase(std::remove(summary.begin(), summary.end(), '\r'), summary.end());
  EXPECT_NE(ReadFileBytes(VEXNOR_SOURCE_DIR "/docs/user-guide.md").find(summary), std::string::npos)
      << summary;
}

// This checks that a template's text keeps its placeholders in order, and checks FixedPieces on a
// small sample.
TEST(UserGuide, MessageTemplatesShowTheirParameters) {
  // A text and two numbers, in their places.
  std::vector<platform::TMessageTemplate> codegen = codegen_messages::Templates();
  auto order = std::find_if(codegen.begin(), codegen.end(), [](const auto& message) {
    return message.Name == "FittingOrderOutside";
  });
  ASSERT_NE(order, codegen.end());
  EXPECT_EQ(platform::ToUtf8(order->Text),
            "fitting の次数 %d が 0 から %d の範囲にありません。 [%s]");
  EXPECT_EQ(FixedPieces("a %s b %d\nc"), (std::vector<std::string>{"a ", " b ", "c"}));
}

}  // namespace
