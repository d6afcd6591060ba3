#pragma once

// gcOptionRules: what a profile asks when a script sets one of its option values: store the
// value and apply the rules that react to it (the achievements, eAchievementSystem). The game
// object installs the achievement rules when it is made (eAchievementOptionRules); until
// then this base only stores the value. Main thread only.

// The profile's option values as the rules see them: table t is option variable set t,
// entry e its value e. A table or entry the game does not define is absent.
class eAchievementTables {
public:
    // False when the value is absent.
    virtual bool Get(int table, int entry, float* outValue) const = 0;
    // False, storing nothing, when the value is absent.
    virtual bool Set(int table, int entry, float value) = 0;

protected:
    ~eAchievementTables() = default;
};

class gcOptionRules {
public:
    // The rules installed, this base's own until the game installs its own.
    static const gcOptionRules& Get();
    // null: this base's again.
    static void Set(const gcOptionRules* rules);

    virtual ~gcOptionRules() = default;

    // Stores value at entry of table; the rules installed react to it.
    virtual void SetOptionValue(eAchievementTables& tables, int table, int entry, float value) const
    {
        tables.Set(table, entry, value);
    }
};
