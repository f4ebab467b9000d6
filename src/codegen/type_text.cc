// Type parts of generated declarations.
#include "codegen/type_text.h"

#include <unordered_set>
#include <vector>

#include "frontend/do_loops.h"
#include "frontend/text.h"

namespace {

const TToken& At(const TTuneRegion& region, int32_t i) {
  return *(*region.TokenList)[static_cast<size_t>(i)];
}

// The texts of the records from..to (exclusive) as one line: a blank
// between two records, none before a comma or ")" and none after "(".
std::string JoinedTexts(const TTuneRegion& region, int32_t from, int32_t to) {
  std::string text;
  for (int32_t i = from; i < to; ++i) {
    const TToken& record = At(region, i);
    const bool glued = text.empty() || text.back() == '(' || record.Kind == Comma ||
                       record.Kind == RParen || record.Kind == LParen;
    text += glued ? "" : " ";
    text += record.Text;
  }
  return text;
}

}  // namespace

bool CopiesDeclarationType(const TValData& var) {
  return var.TypeStart >= 0 && var.TypeDeclared && !var.IsParameter;
}

int32_t AttributeEnd(const TTokenList& list, int32_t i, int32_t end) {
  auto kindAt = [&list](int32_t j) { return (*list[static_cast<size_t>(j)]).Kind; };
  if (i + 1 >= end || kindAt(i + 1) != LParen) {
    return i;
  }
  int32_t depth = 0;
  for (int32_t j = i + 1; j < end; ++j) {
    if (kindAt(j) == LParen) {
      ++depth;
    }
    if (kindAt(j) == RParen && --depth == 0) {
      return j;
    }
  }
  return end - 1;
}

std::string JoinSource(const TTuneRegion& region, int32_t from, int32_t to) {
  std::string out;
  for (int32_t i = from; i >= 0 && i < to && i < static_cast<int32_t>(region.TokenList->size());
       ++i) {
    out += (*region.TokenList)[static_cast<size_t>(i)]->SrcText;
  }
  return out;
}

std::string TypeText(const TTuneRegion& region, const TValData& var) {
  if (CopiesDeclarationType(var)) {
    return JoinSource(region, var.TypeStart, var.TypeEnd);
  }
  if (!var.TypeDeclared && !var.ImplicitType.empty()) {
    return "      " + var.ImplicitType;
  }
  if (var.TypeDeclared && var.TypeStart >= 0 && var.TypeStart + 1 < var.TypeEnd &&
      At(region, var.TypeStart + 1).Kind == LParen) {
    // A named constant of a declared kind, REAL(WP), PARAMETER :: TWO: its
    // type and kind without the attributes.
    const int32_t close = AttributeEnd(*region.TokenList, var.TypeStart, var.TypeEnd);
    return "      " + JoinedTexts(region, var.TypeStart, close + 1);
  }
  std::string word;
  switch (var.Type) {
    case ValType::Int: word = "integer"; break;
    case ValType::Real: word = "real"; break;
    case ValType::Char: word = "character"; break;
    case ValType::Logic: word = "logical"; break;
    case ValType::Complex: word = "complex"; break;
    default: return "";
  }
  if (var.TypeDeclared && var.TypeStart >= 0 &&
      (*region.TokenList)[static_cast<size_t>(var.TypeStart)]->Kind == KwDoublePrecision) {
    word = "double precision";
  } else if (var.TypeDeclared && var.KindLen > 0) {
    word += "*" + std::to_string(var.KindLen);
  }
  return "      " + word;
}

namespace {

// The first record of the region's unit.
int32_t UnitStart(const TTuneRegion& region) {
  const int32_t unit = At(region, region.StartIndex).Unit;
  int32_t first = region.StartIndex;
  while (first > 1 && At(region, first - 1).Unit == unit) {
    --first;
  }
  return first;
}

// The records of the expression that gives the constant its value in a
// declaration of its unit (INTEGER, PARAMETER :: DP = KIND(1.0D0) or
// PARAMETER (DP = ...)): [from, to); false when there is none.
bool ConstantExpression(const TTuneRegion& region, const TValData& var, int32_t& from,
                        int32_t& to) {
  const int32_t size = static_cast<int32_t>(region.TokenList->size());
  for (int32_t i = std::max(var.DeclIndex, 1); i + 1 < size && At(region, i).Unit == var.Unit;
       ++i) {
    if (At(region, i + 1).Kind != Assign || !SameText(At(region, i).Text, var.Name)) {
      continue;
    }
    const int32_t first = At(region, StatementStart(*region.TokenList, i)).Kind;
    if (first != KwParameter && first != KwInteger) {
      continue;
    }
    from = i + 2;
    int32_t depth = 0;
    for (to = from; to < size; ++to) {
      const int32_t kind = At(region, to).Kind;
      if (kind == EndOfStatement || (depth == 0 && (kind == Comma || kind == RParen))) {
        break;
      }
      depth += kind == LParen ? 1 : kind == RParen ? -1 : 0;
    }
    return to > from;
  }
  return false;
}

void WriteKindConstant(const TTuneRegion& region, const TValData& var,
                       std::unordered_set<const TValData*>& written, TCodeWriter& w) {
  if (!written.insert(&var).second || var.DeclIndex < 0 || !var.IsParameter) {
    return;  // written already, or a name of a module
  }
  int32_t from = 0;
  int32_t to = 0;
  if (!ConstantExpression(region, var, from, to)) {
    return;
  }
  for (int32_t i = from; i < to; ++i) {
    if (const TValData* named = At(region, i).Var) {
      WriteKindConstant(region, *named, written, w);
    }
  }
  w.Folded("      integer, parameter :: " + var.Name + " = " + JoinedTexts(region, from, to));
}

// The generated routines need the unit's modules: for a kind that only a
// module gives, or for a derived type in a declaration they copy.
bool NeedsModules(const TTuneRegion& region) {
  for (const TRegionVar& entry : region.RegionVars) {
    const TValData& var = *entry.Var;
    if (entry.KindConstant
            ? var.DeclIndex < 0
            : var.TypeStart >= 0 && (At(region, var.TypeStart).Kind == KwType ||
                                     SameText(At(region, var.TypeStart).Text, "CLASS"))) {
      return true;
    }
  }
  return false;
}

}  // namespace

void WriteUseStatements(const TTuneRegion& region, TCodeWriter& w) {
  if (!NeedsModules(region)) {
    return;
  }
  const TTokenList& list = *region.TokenList;
  std::unordered_set<std::string> written;
  for (int32_t a = UnitStart(region); a < region.StartIndex; a = StatementEnd(list, a) + 1) {
    if (At(region, a).Kind != KwUse) {
      continue;
    }
    // The procedures of a module count as its unit: one USE may stand in
    // the module and in several of them.
    const std::string statement = JoinedTexts(region, a, StatementEnd(list, a));
    if (written.insert(UpperAscii(statement)).second) {
      w.Folded("      " + statement);
    }
  }
}

void WriteKindConstants(const TTuneRegion& region, TCodeWriter& w) {
  std::unordered_set<const TValData*> written;
  for (const TRegionVar& entry : region.RegionVars) {
    if (entry.KindConstant) {
      WriteKindConstant(region, *entry.Var, written, w);
    }
  }
}
