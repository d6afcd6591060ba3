#pragma once

// osSettingsFile: the text form of one product's settings, read whole and replaced whole.
//
//   Width=dword:00000400         values of the product's own key come first
//   [Views\Memory]               a key, by its path below the product's key
//   Title=sz:Memory %5B1%5D      a text
//   Place=hex:2c,00,01           binary bytes
//
// Names and texts write '%', '=', '[', ']' and control characters as %HH (two hex
// digits); a key name never holds '\', which joins the path, and no name or text holds
// a zero byte, raw or escaped (a line with one is refused as not understood). Every key gets a line of
// its own, parents first, so a key without values keeps existing. Replacing writes a
// temporary file in the same folder (mode 0600), flushes it to disk and renames it over
// the old one, so an interrupted write leaves the old file whole. The functions keep no
// state; the store calls them under its lock.

#include <string>

class osSettingsNode;

class osSettingsFile {
public:
    enum class LoadResult {
        Loaded,
        Missing, // no such file
        Failed, // the file exists but cannot be read (logged)
    };

    // Replaces outRoot by the file's keys and values; outRoot is empty unless Loaded.
    static LoadResult Load(const std::string& path, osSettingsNode* outRoot);
    // False (and logged) when the file cannot be replaced; the old file is then untouched.
    static bool Save(const std::string& path, const osSettingsNode& root);

    static std::string Format(const osSettingsNode& root);
    // A line that is not understood is logged with source and its line number and left
    // out; so are the values of a key line that is not understood.
    static void Parse(const std::string& text, const std::string& source, osSettingsNode* outRoot);
};
