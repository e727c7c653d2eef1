// Ordering a listing of 100,000 entries: the whole listing ordered once, as
// the parsers do, against inserting each row at its place one by one.
// Run by hand: bench_listing_sort [entries] [entries for one-by-one]
#include <chrono>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "listing/LineScan.h"
#include "listing/ListOrder.h"
#include "listing/ListingBuilder.h"

using namespace vorlix;

namespace {

// One entry's fields as handed to the builder, made in advance so that generating them is not
// timed.
struct Line {
    std::string name;
    std::string date;
    uint32_t mode;
};

// Seed 42 makes the data repeatable. Names drawn from a million numbers may repeat, one entry in
// ten is a directory, and dates go through FormatListingDate with either a year or "12:34".
std::vector<Line> RandomListing(size_t count) {
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::mt19937 random(42);
    std::vector<Line> lines(count);
    for (Line& line : lines) {
        line.name = "file-" + std::to_string(random() % 1000000) + ".lha";
        line.date = FormatListingDate(kMonths[random() % 12], std::to_string(1 + random() % 28),
                                      random() % 2 ? std::to_string(1990 + random() % 36) : "12:34");
        line.mode = random() % 10 == 0 ? MODE_DIRECTORY : MODE_FILE;
    }
    return lines;
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Times two ways of reaching the same order: all rows added to a ListingBuilder and ordered once
// by Finish, against the first oneByOne rows each inserted at its place by AddEntry. By default
// the second is measured on fewer rows, 10,000 against 100,000.
void Measure(const char* what, const std::vector<Line>& lines, size_t oneByOne, const SortOrder& order) {
    auto start = std::chrono::steady_clock::now();
    ListingBuilder builder(order);
    for (const Line& l : lines) builder.Add(l.name, l.date, "ftp", "ftp", l.mode, 1);
    const auto whole = builder.Finish();
    const double wholeSeconds = Seconds(start);

    start = std::chrono::steady_clock::now();
    DirList inserted;
    for (size_t i = 0; i < oneByOne; ++i) AddEntry(inserted, lines[i].name, lines[i].date, "ftp", "ftp", lines[i].mode, 1, order);
    const double insertSeconds = Seconds(start);
    std::printf("%-8s whole listing of %zu: %.3f s   one by one, %zu: %.3f s\n", what, lines.size(), wholeSeconds,
                oneByOne, insertSeconds);
}

}  // namespace

int main(int argc, char** argv) {
    const size_t count = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100000;
    const size_t oneByOne = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 10000;
    const std::vector<Line> lines = RandomListing(count);
    const StartDay today{126, 11};
    // std::min keeps the one-by-one count within the listing so that lines[i] stays in range; e.g.
    // 5,000 entries with the default of 10,000 insert 5,000.
    Measure("by date", lines, std::min(oneByOne, count), {.mode = SORT_BY_DATE, .today = today});
    Measure("by name", lines, std::min(oneByOne, count), {.today = today});
    return 0;
}
