// Pass 1: reader, lexer and slice step in their order.
#include "frontend/pass1.h"

#include <utility>

#include "frontend/lexer.h"
#include "frontend/source_reader.h"

TTokenList BuildTokenList(std::string source, TReporter& reporter, TSourceForm form) {
  // About one record per four bytes of Fortran; reserving spares the copies.
  const size_t records = source.size() / 4 + 16;
  // The records point into the list's own source.
  TTokenList list(std::move(source));
  list.reserve(records);
  TSourceReader reader;
  list.push_back(std::make_unique<TToken>("", Sentinel, reader.Position(), reader.LineCounter()));
  reader.Read(list, reporter, form);
  list.push_back(std::make_unique<TToken>("", Sentinel, reader.Position(), reader.LineCounter()));
  Lex(list);
  SliceSource(list, reader.CardColumns());
  return list;
}
