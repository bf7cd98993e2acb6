#pragma once
// The root of the engine's object tree: no data, only a virtual destructor.

class KObjectBase {
public:
    virtual ~KObjectBase() = default;
};
