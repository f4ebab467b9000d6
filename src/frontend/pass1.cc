// Pass 1: reader, lexer and slice step in their order.
#include "frontend/pass1.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <future>
#include <memory>
#include <utility>
#include <vector>

#include "frontend/lexer.h"
#include "frontend/source_reader.h"
#include "platform/threads.h"

namespace {

// Below this size a source is read on one thread: starting another costs
// more than it saves.
constexpr size_t kReadInPartsFrom = size_t{256} << 10;
// The lines past the middle looked at for one that begins a statement.
constexpr size_t kLinesToLookAt = 2000;

// About one record per four bytes of Fortran; reserving spares the copies.
size_t RecordsFor(size_t bytes) { return bytes / 4 + 16; }

// The first line past the middle of the source that begins a statement, or
// npos.
size_t SecondPartStart(const std::string& source, TSourceForm form) {
  size_t at = source.size() / 2;
  for (size_t k = 0; k < kLinesToLookAt && at < source.size(); ++k) {
    const void* end = std::memchr(source.data() + at, '\n', source.size() - at);
    if (end == nullptr) {
      break;
    }
    at = static_cast<size_t>(static_cast<const char*>(end) - source.data()) + 1;
    if (TSourceReader::BeginsStatement(source, at, form)) {
      return at;
    }
  }
  return std::string::npos;
}

// The line number of the line that begins at offset.
int32_t LineAt(const std::string& source, size_t offset) {
  return 1 + static_cast<int32_t>(std::count(
                 source.begin(), source.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

// The part of the source from a line that begins a statement to its end,
// read and classified into a list of its own: an end record that stands
// for the records before the part, the part's records and the closing
// Sentinel. What reading says is kept for its turn.
struct TSecondPart {
  void Read(const std::string& source, size_t from, int32_t line, TSourceForm form) {
    List = TTokenList();
    Said = TReporterRecord();
    List.reserve(RecordsFor(source.size() - from));
    List.push_back(
        std::make_unique<TToken>("\n", EndOfStatement, static_cast<int32_t>(from), line));
    Reader.ReadFrom(source, from, line, List, Said, form);
    List.push_back(std::make_unique<TToken>("", Sentinel, Reader.Position(), Reader.LineCounter()));
    TToken::GiveBackSpareSlots(false);
    ClassifyRecords(List);
  }
  // Once the first part has kept its records, first of them: the end
  // record that stood for them goes, and the part's records get their
  // numbers after them and their slices of the source.
  void Finish(const std::string& source, size_t from, size_t first) {
    List.front().reset();
    TSourceSlicer slicer(List.Store(), source, Reader.CardColumns(), from);
    NumberRecords(
        List, [&slicer](TToken& record) { slicer.Slice(record); }, first);
  }

  TTokenList List;
  TSourceReader Reader;
  TReporterRecord Said;
};

// The lexer's last step and the slice step in one walk over the records.
void NumberAndSlice(TTokenList& list, const std::vector<TByteRange>& leftOut) {
  TSourceSlicer slicer(list, leftOut);
  NumberRecords(list, [&slicer](TToken& record) { slicer.Slice(record); });
}

TTokenList ReadRecords(std::string source, TReporter& reporter, TSourceForm form, size_t secondPart,
                       bool* readInParts) {
  if (readInParts != nullptr) {
    *readInParts = false;
  }
  const size_t records = RecordsFor(source.size());
  // The records point into the list's own source.
  TTokenList list(std::move(source));
  list.reserve(records);
  const std::string& text = list.Texts().Source();
  TSourceReader reader;
  list.push_back(std::make_unique<TToken>("", Sentinel, reader.Position(), reader.LineCounter()));
  if (secondPart == 0 || secondPart >= text.size() ||
      !TSourceReader::BeginsStatement(text, secondPart, form)) {
    reader.Read(list, reporter, form);
    list.push_back(std::make_unique<TToken>("", Sentinel, reader.Position(), reader.LineCounter()));
    ClassifyRecords(list);
    NumberAndSlice(list, reader.CardColumns());
    return list;
  }

  // The second part is read beside the first. When the first does not end
  // just after a statement's end record where the second begins (a string
  // or a continuation runs on past it), the first is read on to the end
  // and the second part is dropped.
  // Each part numbers and slices its own records; the second waits for the
  // number of records the first keeps (npos when it is dropped).
  TSecondPart second;
  const int32_t line = LineAt(text, secondPart);
  std::exception_ptr secondFailure;
  std::promise<size_t> firstKept;
  bool inParts = false;
  {
    std::future<size_t> kept = firstKept.get_future();
    platform::TThread beside = platform::StartSignalFreeThread(
        [&second, &secondFailure, &kept, &text, secondPart, line, form] {
          try {
            second.Read(text, secondPart, line, form);
            const size_t first = kept.get();
            if (first != std::string::npos) {
              second.Finish(text, secondPart, first);
            }
          } catch (...) {
            secondFailure = std::current_exception();
          }
        });
    // However this block is left, the second part waits for nothing.
    struct TTellFirstKept {
      std::promise<size_t>& Kept;
      bool Told = false;
      void Tell(size_t first) {
        if (!Told) {
          Told = true;
          Kept.set_value(first);
        }
      }
      ~TTellFirstKept() { Tell(std::string::npos); }
    } tell{firstKept};
    if (beside.joinable()) {
      inParts = reader.ReadUpTo(list, reporter, form, secondPart);
      if (inParts) {
        ClassifyRecords(list);
        NumberAndSlice(list, reader.CardColumns());
        tell.Tell(list.size());
      }
    } else {
      reader.Read(list, reporter, form);
    }
  }
  if (!inParts) {
    list.push_back(std::make_unique<TToken>("", Sentinel, reader.Position(), reader.LineCounter()));
    ClassifyRecords(list);
    NumberAndSlice(list, reader.CardColumns());
    return list;
  }
  if (secondFailure) {
    std::rethrow_exception(secondFailure);
  }
  if (readInParts != nullptr) {
    *readInParts = true;
  }
  if (reader.LineCounter() != line) {  // not expected: the part is read again with the right line
    second.Read(text, secondPart, reader.LineCounter(), form);
    second.Finish(text, secondPart, list.size());
  }
  second.Said.ReplayTo(reporter);
  list.Store().Adopt(second.List.Store());
  for (auto& record : second.List) {
    list.push_back(std::move(record));
  }
  return list;
}

}  // namespace

TTokenList BuildTokenList(std::string source, TReporter& reporter, TSourceForm form) {
  const size_t secondPart =
      source.size() >= kReadInPartsFrom ? SecondPartStart(source, form) : std::string::npos;
  return BuildTokenListInParts(std::move(source), reporter, form, secondPart);
}

TTokenList BuildTokenListInParts(std::string source, TReporter& reporter, TSourceForm form,
                                 size_t secondPart, bool* readInParts) {
  TTokenList list = ReadRecords(std::move(source), reporter, form, secondPart, readInParts);
  // The records are all made: the memory made ready for more goes back.
  TToken::GiveBackSpareSlots(true);
  return list;
}
