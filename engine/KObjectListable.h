#pragma once
// An object that can sit in one KList: it carries the list's links itself.

#include "KObjectBase.h"

template <class T> class KList;

class KObjectListable : public KObjectBase {
public:
    KObjectListable() = default;
    // Links are never copied: a copy starts in no list, and an object that is assigned to
    // stays wherever it was (clearing its links would cut its list apart).
    KObjectListable(const KObjectListable&) : KObjectBase() {}
    KObjectListable& operator=(const KObjectListable&) { return *this; }

    // True while the object is in a list.
    bool isLinked() const { return _next != nullptr; }

private:
    template <class T> friend class KList;

    KObjectListable* _next = nullptr;
    KObjectListable* _prev = nullptr;
};
