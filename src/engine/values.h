#ifndef ENGINE_VALUES_H_
#define ENGINE_VALUES_H_

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

#include "engine/ref_counted.h"

namespace engine {

enum ValueType {
  VTYPE_NULL,
  VTYPE_BOOL,
  VTYPE_INT,
  VTYPE_DOUBLE,
  VTYPE_STRING,
};

// An ordered list of simple values, the argument list of a process message.
// Getters never fail: a missing or mistyped entry reads as false, 0 or "".
class ListValue : public RefCounted {
 public:
  static RefPtr<ListValue> Create() { return MakeRef<ListValue>(); }

  size_t GetSize() const { return values_.size(); }
  ValueType GetType(size_t index) const;

  bool GetBool(size_t index) const;
  int GetInt(size_t index) const;
  double GetDouble(size_t index) const;
  // Valid until the entry changes or the list goes.
  const std::string& GetString(size_t index) const;

  void SetNull(size_t index);
  void SetBool(size_t index, bool value);
  void SetInt(size_t index, int value);
  void SetDouble(size_t index, double value);
  void SetString(size_t index, std::string value);

 private:
  using Value = std::variant<std::monostate, bool, int, double, std::string>;
  void Set(size_t index, Value value);
  std::vector<Value> values_;
};

}  // namespace engine

#endif  // ENGINE_VALUES_H_
