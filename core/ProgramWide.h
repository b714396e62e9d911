#pragma once
// One program-wide object of type T that a higher layer registers (the main window, its
// database, the tools' pop-ups) and the layers below it reach without knowing who owns
// it. Null while nothing is registered.
template <typename T> class ProgramWide
{
public:
    static T *Get() { return s_object; }
    static void Set(T *object) { s_object = object; }

private:
    static inline T *s_object = nullptr;
};
