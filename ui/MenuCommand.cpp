/*
 * Keeps the rule of every menu command in one compile-time table whose row i belongs to the
 * command with value i, so RuleOf is a plain index. A static_assert proves that order, and
 * StartsOperation in the header reads the same row.
 */
#include "ui/MenuCommand.h"

#include <array>

namespace vorlix {

namespace {

// Carries the command beside its rule only so the order can be checked; lookups return just the
// rule.
struct Row {
    MenuCommand command;
    CommandRule rule;
};

// Short names for the needs masks, joined with | in the table: kRowsConn is 2 | 1 = 3, and kConn |
// NEEDS_NOT_AMINET is 1 | 16 = 17.
constexpr uint8_t kNone = NEEDS_NOTHING;
constexpr uint8_t kConn = NEEDS_CONNECTION;
constexpr uint8_t kRowsConn = NEEDS_ROWS | NEEDS_CONNECTION;
// Names for true in the two flag columns, so each row reads as flags; an off flag is written
// false.
constexpr bool kOp = true;     // startsOperation
constexpr bool kGrey = true;   // greyedWhileDisconnected

using C = MenuCommand;
// Sized by kMenuCommandCount: extra rows do not compile, and rows left out are zero-filled with
// command Connect, which the order check rejects at any index but 0.
constexpr std::array<Row, kMenuCommandCount> kRules{{
    // command            {needs, startsOperation, greyedWhileDisconnected}
    {C::Connect,          {kNone, kOp, false}},
    {C::Disconnect,       {kNone, kOp, kGrey}},
    {C::Reconnect,        {kNone, kOp, false}},
    {C::SendFtpCommand,   {kConn, kOp, false}},
    {C::AddToSiteList,    {kNone, kOp, false}},
    {C::ResetAminetDate,  {kNone, false, false}},
    {C::Iconify,          {NEEDS_ICONIFY_ALLOWED, false, false}},
    {C::About,            {kNone, false, false}},
    {C::Quit,             {kNone, false, false}},
    {C::TagAll,           {NEEDS_ROWS, false, false}},
    {C::UntagAll,         {NEEDS_ROWS, false, false}},
    // Only tags, but asks for the pattern first.
    {C::SelectPattern,    {kRowsConn, false, false}},
    {C::Binary,           {kNone, false, false}},
    {C::Ascii,            {kNone, false, false}},
    {C::ClearDirCache,    {kNone, kOp, false}},
    {C::Parent,           {kRowsConn | NEEDS_NOT_AMINET, kOp, false}},
    {C::Get,              {kRowsConn, kOp, false}},
    {C::Put,              {kConn, kOp, false}},
    {C::View,             {kRowsConn, kOp, false}},
    {C::ViewReadme,       {kRowsConn | NEEDS_AMINET, kOp, false}},
    {C::CreateDir,        {kConn, kOp, false}},
    {C::Delete,           {kNone, kOp, kGrey}},
    {C::Rename,           {kRowsConn, kOp, kGrey}},
    {C::SortByName,       {kNone, false, false}},
    {C::SortByDate,       {kNone, false, false}},
    {C::GlobalPrefs,      {kNone, kOp, false}},
    {C::SiteList,         {kNone, kOp, false}},
    // In Aminet mode the pick only flips the check mark, and outside it
    // "Show entire RECENT" does.
    {C::ShowDotFiles,     {NEEDS_NOT_AMINET, false, false}},
    {C::ShowEntireRecent, {NEEDS_AMINET, false, false}},
    {C::ImportSettings,   {kNone, kOp, false}},
    {C::LoadSettings,     {kNone, kOp, false}},
    {C::SaveSettings,     {kNone, false, false}},
    {C::SaveSettingsAs,   {kNone, false, false}},
    {C::HotlistSite,      {kNone, kOp, false}},
    {C::ToolbarParent,    {kConn | NEEDS_NOT_AMINET, kOp, kGrey}},
    {C::Reload,           {kNone, kOp, kGrey}},
    {C::Download,         {NEEDS_TAGGED_STATE, kOp, kGrey}},
    {C::Upload,           {kNone, kOp, kGrey}},
    {C::MakeDir,          {kNone, kOp, kGrey}},
    {C::Show,             {NEEDS_TAGGED_STATE, kOp, kGrey}},
}};

// Compares each row's command value with its index; for example, row 15 must be Parent.
constexpr bool EachRowAtItsCommand() {
    for (size_t i = 0; i < kRules.size(); ++i)
        if (static_cast<size_t>(kRules[i].command) != i) return false;
    return true;
}
static_assert(EachRowAtItsCommand(), "the rules are in the order of MenuCommand, one row each");

}  // namespace

const CommandRule& RuleOf(MenuCommand command) { return kRules[static_cast<size_t>(command)].rule; }

}  // namespace vorlix
