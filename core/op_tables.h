// Operation tables: behaviour that differs by record type is chosen through one table per
// operation, holding one handler per type character (32..126). The dispatcher reads the record's
// type and calls that entry. Types without a handler get the operation's default: a given
// fallback handler, or, when there is none, a stop through AssertionFailure tagged "Un" + the
// operation's name ("UnSimp", "UnDup").
//
// The tables of the core and the view (Dup, Dispose, Text; Size, Draw, Click, Cursor, Hilite,
// Key) are built from the record-type table (core/record_types.def), one row per type. The
// engine's other operations own their tables and fill them by groups of types:
//
//   OpTable<ObjHandle(ObjHandle)>& SimpOps();   // algebra/simp.h
//   SimpOps().Register("+", SimpSum);           // algebra/sums.cpp, in the module's init
//
// A table built in a constant expression (constinit) is ready before any code runs; handlers
// registered later replace entries, so an owner may wrap the handler it finds (Find) in its own.
#pragma once

#include <cstddef>
#include <utility>

#include "base/errors.h"
#include "core/objects.h"

namespace zv {

// A cell of the record-type table: a handler, or none (written nullptr). Whether there is one is
// known without comparing a function's address with null, which sanitizer builds cannot do in
// a constant expression. Implicit, so that the table's rows initialise cells directly.
template <class Handler>
struct OpCell {
  Handler handler = nullptr;
  bool present = false;
  constexpr OpCell(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  constexpr OpCell(Handler h) : handler(h), present(true) {}  // NOLINT(google-explicit-constructor)
};

template <class Signature>
class OpTable;

template <class R, class... Args>
class OpTable<R(ObjHandle, Args...)> {
 public:
  using Handler = R (*)(ObjHandle, Args...);

  // Every entry stops the program with `defaultTag`.
  constexpr explicit OpTable(const char* defaultTag) : defaultTag_(defaultTag) {}
  // Every entry runs `fallback`.
  constexpr OpTable(const char* defaultTag, Handler fallback) : defaultTag_(defaultTag) {
    for (Handler& entry : entries_) entry = fallback;
  }

  constexpr void Register(ObjType type, Handler handler) { entries_[IndexOf(type)] = handler; }
  // Registers one handler for every type character in `types`.
  constexpr void Register(const char* types, Handler handler) {
    for (; *types; ++types) Register(*types, handler);
  }

  // The handler of a type, or null where the default assertion stands.
  Handler Find(ObjType type) const {
    int c = static_cast<unsigned char>(type);
    return IsObjTypeChar(c) ? entries_[c - kFirstObjType] : nullptr;
  }
  const char* DefaultTag() const { return defaultTag_; }

  R operator()(ObjHandle obj, Args... args) const {
    Handler handler = Find(TypeOf(obj));
    if (handler == nullptr) AssertionFailure(defaultTag_);
    return handler(obj, std::forward<Args>(args)...);
  }

 private:
  constexpr static int IndexOf(ObjType type) {
    int c = static_cast<unsigned char>(type);
    if (!IsObjTypeChar(c)) AssertionFailure("OpTable");
    return c - kFirstObjType;
  }

  const char* defaultTag_;
  Handler entries_[kObjTypeCount] = {};
};

}  // namespace zv
