// The process-wide state a test changes (singleton pointers, statics, fields
// of the program's global objects), taken before the test changes it and put
// back afterwards, the last taken first. Tests run one after another in one
// process, so what one leaves behind is what the next one starts from.
#pragma once

#include <functional>
#include <utility>
#include <vector>

class SavedGlobals
{
public:
    SavedGlobals() = default;
    // Takes the values of `variables` at once, for members that must be taken
    // before other members (a timer, a manager) register themselves.
    template <typename... T>
    explicit SavedGlobals(T&... variables)
    {
        Save(variables...);
    }
    ~SavedGlobals() { Restore(); }
    SavedGlobals(const SavedGlobals&) = delete;
    SavedGlobals& operator=(const SavedGlobals&) = delete;

    // Takes the current value of each variable.
    template <typename... T>
    void Save(T&... variables)
    {
        (SaveOne(variables), ...);
    }
    // Takes the current value of `variable`, then gives it `value` for the test.
    template <typename T, typename U>
    void Set(T& variable, U&& value)
    {
        SaveOne(variable);
        variable = std::forward<U>(value);
    }
    // Puts every taken value back now, the last taken first; a later call (or
    // the destructor) puts back only what was taken since.
    void Restore()
    {
        while (!restorers.empty())
        {
            restorers.back()();
            restorers.pop_back();
        }
    }

private:
    template <typename T>
    void SaveOne(T& variable)
    {
        restorers.push_back([&variable, value = variable]() { variable = value; });
    }

    std::vector<std::function<void()>> restorers;
};
