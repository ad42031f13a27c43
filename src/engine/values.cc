#include "engine/values.h"

#include <utility>

namespace engine {

ValueType ListValue::GetType(size_t index) const {
  if (index >= values_.size()) return VTYPE_NULL;
  return static_cast<ValueType>(values_[index].index());
}

bool ListValue::GetBool(size_t index) const {
  if (GetType(index) != VTYPE_BOOL) return false;
  return std::get<bool>(values_[index]);
}

int ListValue::GetInt(size_t index) const {
  if (GetType(index) != VTYPE_INT) return 0;
  return std::get<int>(values_[index]);
}

double ListValue::GetDouble(size_t index) const {
  if (GetType(index) == VTYPE_INT) return std::get<int>(values_[index]);
  if (GetType(index) != VTYPE_DOUBLE) return 0;
  return std::get<double>(values_[index]);
}

const std::string& ListValue::GetString(size_t index) const {
  static const std::string kEmpty;
  if (GetType(index) != VTYPE_STRING) return kEmpty;
  return std::get<std::string>(values_[index]);
}

void ListValue::Set(size_t index, Value value) {
  if (index >= values_.size()) values_.resize(index + 1);
  values_[index] = std::move(value);
}

void ListValue::SetNull(size_t index) { Set(index, std::monostate()); }
void ListValue::SetBool(size_t index, bool value) { Set(index, value); }
void ListValue::SetInt(size_t index, int value) { Set(index, value); }
void ListValue::SetDouble(size_t index, double value) { Set(index, value); }
void ListValue::SetString(size_t index, std::string value) {
  Set(index, std::move(value));
}

}  // namespace engine
