#include "framework/config/Config.h"

#include "framework/util/ReplaceFile.h"

namespace Tarnel {

namespace {

void retypeText(const std::string& text, int& value) { retypeIntText(text, value); }
void retypeText(const std::string& text, double& value) { retypeRealText(text, value); }

template <typename T>
std::map<std::string, T> snapshot(ConfigWithType<T>& table)
{
    std::lock_guard<std::mutex> lock(table.mutex);
    return table.values;
}

}  // namespace

bool Config::Save(std::string& fileName)
{
    if (fileName.empty())
        fileName = GetString("Config_File", "Default.cfg");
    std::string bytes;
    {
        std::lock_guard<std::mutex> lock(dataMutex);
        for (const auto& [name, text] : textTable) {
            bytes += name;
            bytes += " = ";
            bytes += text;
            bytes += '\n';
        }
    }
    return replaceFile(fileName, bytes);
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
