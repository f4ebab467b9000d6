// The variable index per program unit and the IMPLICIT rules of Pass 2.
#include "frontend/name_table.h"

#include "frontend/text.h"

TNameTable::TNameTable(TValList& vars) : vars_(vars) { ResetImplicitRules(); }

void TNameTable::ResetImplicitRules() {
  for (size_t c = 0; c < implicit_.size(); ++c) {
    bool integer = (c >= 'I' && c <= 'N') || (c >= 'i' && c <= 'n');
    implicit_[c] = {integer ? ValType::Int : ValType::Real, ""};
  }
}

void TNameTable::NextUnit() {
  ++unit_;
  // The index holds only the unit's names; they go one by one, as clearing
  // would visit every bucket of a table sized for the whole source.
  for (const TValData* var : unitVars_) {
    index_.erase(var->Name);
  }
  unitVars_.clear();
  ResetImplicitRules();
}

size_t TNameTable::TNameHash::operator()(std::string_view name) const {
  return CaseBlindHash(name);
}

bool TNameTable::TSameName::operator()(std::string_view a, std::string_view b) const {
  return SameText(a, b);
}

TValData* TNameTable::Find(std::string_view name) const {
  auto found = index_.find(name);
  return found == index_.end() ? nullptr : found->second;
}

TValData* TNameTable::Create(std::string_view name) {
  auto var = std::make_unique<TValData>(std::string(name));
  const TImplicitRule& rule = ImplicitRule(name.empty() ? '\0' : name[0]);
  var->Unit = unit_;
  var->Type = rule.Type;
  var->ImplicitType = rule.Text;
  var->Position = vars_.size();
  TValData* made = var.get();
  vars_.push_back(std::move(var));
  unitVars_.push_back(made);
  index_[made->Name] = made;
  return made;
}

TValData* TNameTable::FindOrCreate(std::string_view name) {
  TValData* var = Find(name);
  return var != nullptr ? var : Create(name);
}

void TNameTable::MarkRead(TToken& record, bool beforeParen) {
  TValData* var = Find(record.Text);
  if (var == nullptr) {
    var = Create(record.Text);
    if (beforeParen) {
      var->IsArray = true;
      var->Type = FunctionType(var->Type);
    }
  } else if (beforeParen && var->DimCount == 0 && var->Type != ValType::Char) {
    // A name a type statement declared without dimensions, used with
    // arguments: a function (double precision f ... y = f(x)).
    var->IsArray = true;
  }
  record.Access = AccessKind::Read;
  record.Var = var;
  ++var->ReadCount;
}

void TNameTable::SetImplicitRule(char letter, const TImplicitRule& rule) {
  implicit_[static_cast<unsigned char>(UpperChar(letter))] = rule;
  implicit_[static_cast<unsigned char>(LowerChar(letter))] = rule;
}

void TNameTable::MarkUnitPersistent() {
  for (TValData* var : unitVars_) {
    var->Persistent = true;
  }
}

void TNameTable::RetypeUndeclared() {
  for (TValData* var : unitVars_) {
    if (var->TypeDeclared || var->Name.empty()) {
      continue;
    }
    const TImplicitRule& rule = ImplicitRule(var->Name[0]);
    var->Type = IsFunctionType(var->Type) ? FunctionType(rule.Type) : rule.Type;
    var->ImplicitType = rule.Text;
  }
}
