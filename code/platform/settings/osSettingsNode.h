#pragma once

// osSettingsNode: one settings key in memory: its name as first spelled, its named
// values and its sub keys, each kept in the order it was made. Names of values and of
// sub keys match without regard to ASCII case. A node owns its sub keys; the root node
// of a product is owned by its osSettingsStore, which guards every node with its lock.

#include <cstdint>
#include <string>
#include <vector>

enum class osSettingsKind : uint8_t {
    Dword, // exactly 4 bytes, little-endian
    Text, // the text without its terminator; it holds no zero byte
    Binary, // any bytes
};

struct osSettingsValue {
    std::string name;
    osSettingsKind kind = osSettingsKind::Binary;
    std::string bytes;
};

class osSettingsNode {
public:
    explicit osSettingsNode(std::string name = {}) : m_name(std::move(name)) { }

    // True when the names match without regard to ASCII case.
    static bool SameName(const std::string& a, const std::string& b);

    const std::string& GetName() const { return m_name; }
    const std::vector<osSettingsNode>& GetChildren() const { return m_children; }
    const std::vector<osSettingsValue>& GetValues() const { return m_values; }

    const osSettingsNode* FindChild(const std::string& name) const;
    osSettingsNode* FindChild(const std::string& name);
    // The sub key of that name, made (with this spelling) when missing.
    osSettingsNode& FindOrAddChild(const std::string& name);
    // Removes the sub key of that name when it has no sub keys of its own; false otherwise.
    bool RemoveChild(const std::string& name);

    const osSettingsValue* FindValue(const std::string& name) const;
    // Replaces the kind and bytes of the value of that name (which keeps its first
    // spelling and place), or adds the value.
    void SetValue(const osSettingsValue& value);
    bool RemoveValue(const std::string& name);

private:
    std::string m_name;
    std::vector<osSettingsValue> m_values;
    std::vector<osSettingsNode> m_children;
};
