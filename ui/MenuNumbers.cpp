#include "ui/MenuNumbers.h"

#include <span>
#include <vector>

#include "ui/MenuTemplate.h"
#include "ui/ToolkitMenu.h"

namespace vorlix {

namespace {

namespace tk = toolkit;

// The number of each template entry, in template order. Only the labels
// and keys of the template change at run time, never its order.
const std::vector<tk::MenuNumber>& TemplateNumbers() {
    static const std::vector<tk::MenuNumber> numbers =
        tk::NumberMenuEntries(ToolkitMenuEntries(std::span(menuTemplate))).value_or(std::vector<tk::MenuNumber>{});
    return numbers;
}

}  // namespace

std::optional<tk::MenuNumber> MenuNumberOf(MenuCommand command) {
    const std::optional<size_t> index = TemplateIndexOf(command);
    const std::vector<tk::MenuNumber>& numbers = TemplateNumbers();
    if (!index || *index >= numbers.size()) return std::nullopt;
    return numbers[*index];
}

std::optional<MenuCommand> CommandOfPick(const tk::MenuNumber& picked) {
    const std::vector<tk::MenuNumber>& numbers = TemplateNumbers();
    for (size_t i = 0; i < numbers.size(); ++i)
        if (numbers[i] == picked && menuTemplate[i].kind != MenuKind::Title) return menuTemplate[i].command;
    // The Hotlist's entries are not in the template: the strip appends them
    // under its title.
    const std::optional<tk::MenuNumber> hotlist = MenuNumberOf(MenuCommand::HotlistSite);
    if (hotlist && picked.menu == hotlist->menu) return MenuCommand::HotlistSite;
    return std::nullopt;
}

void SetCommandChecked(tk::WindowId window, MenuCommand command, bool checked) {
    if (const std::optional<tk::MenuNumber> number = MenuNumberOf(command))
        tk::SetMenuChecked(window, *number, checked);
}

bool CommandChecked(tk::WindowId window, MenuCommand command) {
    const std::optional<tk::MenuNumber> number = MenuNumberOf(command);
    return number && tk::MenuChecked(window, *number);
}

}  // namespace vorlix
