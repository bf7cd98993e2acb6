#pragma once
// An intrusive circular doubly linked list of KObjectListable elements. The head is a
// sentinel: its next link is the first element, its previous link the last, and both point
// to the head when the list is empty. The list never owns its elements.

#include "KObjectListable.h"

#include <cstdint>

template <class T> class KList {
public:
    KList() { _head._next = _head._prev = &_head; }
    // Unlinks every element (none is deleted) and leaves the head unlinked.
    ~KList() {
        while (T* e = getHead())
            remove(e);
        _head._next = _head._prev = nullptr;
    }
    KList(const KList&) = delete;
    KList& operator=(const KList&) = delete;

    // Links an element that is in no list after the last one.
    void addToTail(T* element) {
        KObjectListable* e = element;
        e->_prev = _head._prev;
        e->_next = &_head;
        _head._prev->_next = e;
        _head._prev = e;
        _count++;
    }

    // Unlinks an element of this list.
    void remove(T* element) {
        KObjectListable* e = element;
        e->_prev->_next = e->_next;
        e->_next->_prev = e->_prev;
        e->_next = e->_prev = nullptr;
        _count--;
    }

    // The first element, or null when the list is empty.
    T* getHead() const { return element(_head._next); }
    // The element after e, or null when e is the last.
    T* getNext(const T* e) const { return element(static_cast<const KObjectListable*>(e)->_next); }
    uint32_t getCount() const { return _count; }

private:
    T* element(KObjectListable* link) const {
        return link == &_head ? nullptr : static_cast<T*>(link);
    }

    KObjectListable _head;
    uint32_t _count = 0;
};
