/*
 * Keeps plain widget pointers by name in one shared ConfigWithType instance; a lookup searches its
 * map under its mutex, so an unknown name adds no entry.
 */
#include "app/WidgetTable.h"

#include "framework/config/ConfigWithType.h"

namespace {

Tarnel::ConfigWithType<QWidget*>& widgets()
{
    return Tarnel::ConfigWithType<QWidget*>::Instance();
}

}  // namespace

void registerWidget(const std::string& name, QWidget* widget)
{
    widgets().Set(name, widget);
}

QWidget* namedWidget(const std::string& name)
{
    auto& table = widgets();
    std::lock_guard<std::mutex> lock(table.mutex);
    const auto found = table.values.find(name);
    return found == table.values.end() ? nullptr : found->second;
}
