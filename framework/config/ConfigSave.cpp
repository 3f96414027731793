#include "framework/config/Config.h"

#include "framework/commands/Commands.h"
#include "framework/config/Diagnostics.h"
#include "framework/util/ReplaceFile.h"

#include <algorithm>

namespace Tarnel {

namespace {

void retypeText(const std::string& text, int& value) { retypeIntText(text, value); }
void retypeText(const std::string& text, double& value) { retypeRealText(text, value); }

bool isLineBreak(char c) { return c == '\n' || c == '\r'; }

// True when the line "name = text" reads back as this very assignment. A
// name that holds a reference, a comment or a second operator would be read
// as something else, and one whose first word is a command runs that command:
// saved from a value someone slipped in, it would act at the next start.
bool readsBack(const std::string& name, const std::string& text, CommandTable& commands)
{
    if (name.empty() || isConfigSpace(name.front()) || isConfigSpace(name.back()))
        return false;
    if (name.find_first_of("${}()=?#\n\r") != std::string::npos || name.find("//") != std::string::npos)
        return false;
    size_t wordEnd = 0;
    while (wordEnd < name.size() && !isConfigSpace(name[wordEnd]))
        ++wordEnd;
    if (commands.Exist(name.substr(0, wordEnd)))
        return false;
    // A trailing backslash would join the next line into this value.
    return std::find_if(text.begin(), text.end(), isLineBreak) == text.end() &&
           (text.empty() || text.back() != '\\');
}

template <typename T>
std::map<std::string, T> snapshot(ConfigWithType<T>& table)
{
    std::lock_guard<std::mutex> lock(table.mutex);
    return table.values;
}

}  // namespace

bool Config::Save(std::string& fileName, const std::set<std::string>& leftOut)
{
    if (fileName.empty())
        fileName = GetString("Config_File", "Default.cfg");
    return replaceFile(fileName, SaveText(fileName, leftOut));
}

std::string Config::SaveText(const std::string& fileName, const std::set<std::string>& leftOut)
{
    CommandTable& commands = *Commands::Instance().table;
    std::string bytes;
    std::vector<std::string> skipped;
    {
        std::lock_guard<std::mutex> lock(dataMutex);
        for (const auto& [name, text] : textTable) {
            if (leftOut.count(name))
                continue;
            if (!readsBack(name, text, commands)) {
                skipped.push_back(name);
                continue;
            }
            bytes += name;
            bytes += " = ";
            bytes += text;
            bytes += '\n';
        }
    }
    for (const std::string& name : skipped)
        WriteError("Config::Save: \"" + name + "\" left out of \"" + fileName +
                   "\": it would not read back as the same assignment.\n");
    return bytes;
}

void Config::Update()
{
    // Assigning the text again would leave a copy that agrees with it as it
    // is: such a copy was not changed in place, and writing it would only
    // cut the text to its own precision (7 for "7.5").
    const auto agrees = [this](const std::string& name, auto value) {
        const std::optional<std::string> text = Text(name);
        if (!text)
            return false;
        auto retyped = value;
        retypeText(*text, retyped);
        return retyped == value;
    };
    // Each snapshot is taken after the pass before it, so it sees the copies
    // that pass re-typed.
    for (const auto& [name, value] : snapshot(intTable))
        if (Exist(name) && !(agrees(name, value) && (doubleTable.Exist(name) || stringTable.Exist(name))))
            Insert(name, IntToText(value));
    for (const auto& [name, value] : snapshot(doubleTable))
        if (Exist(name) && !(agrees(name, value) && stringTable.Exist(name)))
            Insert(name, RealToText(value, 12));
    for (const auto& [name, value] : snapshot(stringTable))
        if (Exist(name))
            Insert(name, value);
}

}  // namespace Tarnel
