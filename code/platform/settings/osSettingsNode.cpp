/*
 * Case-blind lookup and editing of one key's sub keys and values, which vectors hold by value in
 * the order they were made. The finders return pointers into those vectors, and adding or removing
 * an entry can invalidate them, so a caller must be done with them before the next change.
 * SameName decides each match, through the predicate IsNamed builds.
 */
#include "settings/osSettingsNode.h"

#include <algorithm>
#include <utility>

namespace {

// The predicate refers to name instead of copying it, so it must not outlive that string.
auto IsNamed(const std::string& name)
{
    return [&name](const std::string& other) { return osSettingsNode::SameName(other, name); };
}

} // namespace

bool osSettingsNode::SameName(const std::string& a, const std::string& b)
{
    // Folds just A to Z, whatever the locale; other bytes, such as those of accented UTF-8
    // letters, must match exactly.
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::ranges::equal(a, b, [&fold](char x, char y) { return fold(x) == fold(y); });
}

const osSettingsNode* osSettingsNode::FindChild(const std::string& name) const
{
    const auto child = std::ranges::find_if(m_children, IsNamed(name), &osSettingsNode::m_name);
    return child != m_children.end() ? &*child : nullptr;
}

osSettingsNode* osSettingsNode::FindChild(const std::string& name)
{
    // as_const selects the const overload; without it this would call itself without end.
    return const_cast<osSettingsNode*>(std::as_const(*this).FindChild(name));
}

osSettingsNode& osSettingsNode::FindOrAddChild(const std::string& name)
{
    if (osSettingsNode* child = FindChild(name)) {
        return *child;
    }
    return m_children.emplace_back(name);
}

bool osSettingsNode::RemoveChild(const std::string& name)
{
    const auto child = std::ranges::find_if(m_children, IsNamed(name), &osSettingsNode::m_name);
    if (child == m_children.end() || !child->m_children.empty()) {
        return false;
    }
    m_children.erase(child);
    return true;
}

const osSettingsValue* osSettingsNode::FindValue(const std::string& name) const
{
    const auto value = std::ranges::find_if(m_values, IsNamed(name), &osSettingsValue::name);
    return value != m_values.end() ? &*value : nullptr;
}

void osSettingsNode::SetValue(const osSettingsValue& value)
{
    const auto existing = std::ranges::find_if(m_values, IsNamed(value.name), &osSettingsValue::name);
    if (existing == m_values.end()) {
        m_values.push_back(value);
        return;
    }
    existing->kind = value.kind;
    existing->bytes = value.bytes;
}

bool osSettingsNode::RemoveValue(const std::string& name)
{
    const auto value = std::ranges::find_if(m_values, IsNamed(name), &osSettingsValue::name);
    if (value == m_values.end()) {
        return false;
    }
    m_values.erase(value);
    return true;
}
