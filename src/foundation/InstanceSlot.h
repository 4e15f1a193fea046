// The one instance of a class that the rest of the program reaches through
// a static pointer of the class (`SpriteManager::spriteManager`): the
// pointer names the instance made last, and none once that one is gone.
#pragma once

// Held as the last member of the instance it points at, so that it is set
// once everything else is made and cleared before anything else goes.
template <class T>
class InstanceSlot
{
public:
    InstanceSlot(T*& slot, T* self) : slot(slot), self(self) { slot = self; }
    ~InstanceSlot()
    {
        // An instance made after this one keeps the pointer.
        if (slot == self)
            slot = nullptr;
    }
    InstanceSlot(const InstanceSlot&) = delete;
    InstanceSlot& operator=(const InstanceSlot&) = delete;

private:
    T*& slot;
    T* self;
};
