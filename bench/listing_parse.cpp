// Parsing and ordering a UNIX listing of 100,000 lines the way the
// directory reader does, by name and by date, and the memory the finished
// listing holds per entry beyond its texts.
// Run by hand: bench_listing_parse [lines] [runs]
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "listing/ListParsers.h"
#include "listing/ListingBuilder.h"

using namespace vorlix;

namespace {

// Seed 7 makes every run parse the same lines. About one line in ten is a directory. Each line has
// a day from 1 to 28, either a year from 1990 to 2025 or a time, a size under 100,000,000, and a
// six-digit name that may repeat.
std::vector<std::string> UnixListing(size_t count) {
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::mt19937 random(7);
    std::vector<std::string> lines;
    lines.reserve(count);
    char line[256];
    for (size_t i = 0; i < count; ++i) {
        const bool directory = random() % 10 == 0;
        const unsigned day = 1 + static_cast<unsigned>(random() % 28);
        // Holds at most a four-digit year or "HH:MM" plus NUL; "%5s" right-aligns either one in
        // the date column.
        char when[8];
        if (random() % 2)
            std::snprintf(when, sizeof when, "%u", 1990 + static_cast<unsigned>(random() % 36));
        else
            std::snprintf(when, sizeof when, "%02u:%02u", static_cast<unsigned>(random() % 24),
                          static_cast<unsigned>(random() % 60));
        std::snprintf(line, sizeof line, "%s    1 ftp      ftp      %10lu %s %2u %5s file-%06lu.lha",
                      directory ? "drwxr-xr-x" : "-rw-r--r--", static_cast<unsigned long>(random() % 100000000),
                      kMonths[random() % 12], day, when, static_cast<unsigned long>(random() % 1000000));
        lines.emplace_back(line);
    }
    return lines;
}

// A new builder and parser are made on each call, so each run starts empty; the parser is given
// the current time.
std::unique_ptr<DirList> Parse(const std::vector<std::string>& lines, const SortOrder& order) {
    ListingBuilder builder(order);
    ListParser parser(OS_UNIX, std::time(nullptr));
    bool nameOnly = false;
    for (const std::string& line : lines) parser.ParseListLine(builder, line, nameOnly);
    return builder.Finish();
}

// Returns the line count divided by the median run, e.g. 100,000 lines with a median of 0.05 s
// give 2,000,000 lines/s. It aborts when a line did not become a row, so lines lost in parsing
// cannot pass for speed.
double LinesPerSecond(const std::vector<std::string>& lines, const SortOrder& order, int runs) {
    std::vector<double> seconds;
    for (int r = 0; r < runs; ++r) {
        const auto start = std::chrono::steady_clock::now();
        const auto list = Parse(lines, order);
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (list->rows.size() != lines.size()) std::abort();
    }
    std::sort(seconds.begin(), seconds.end());
    return static_cast<double>(lines.size()) / seconds[seconds.size() / 2];
}

// A missing date, owner or group counts as zero bytes.
size_t TextBytes(const DirList& list) {
    size_t bytes = 0;
    for (size_t i = 0; i < list.rows.size(); ++i) {
        const DirEntry* e = list.Entry(i);
        bytes += e->name.size() + e->date.value_or("").size() + e->owner.value_or("").size() +
                 e->group.value_or("").size();
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    const size_t count = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    const std::vector<std::string> lines = UnixListing(count);
    // Both orders use a fixed day, so the result does not depend on when the bench runs.
    const StartDay today{126, 11};
    std::printf("parse and order %zu lines, median of %d runs\n", count, runs);
    std::printf("  by date: %.2f million lines/s\n",
                LinesPerSecond(lines, {.mode = SORT_BY_DATE, .today = today}, runs) / 1e6);
    std::printf("  by name: %.2f million lines/s\n", LinesPerSecond(lines, {.today = today}, runs) / 1e6);

    // Freed memory is handed back first. uordblks counts the bytes in use, and the lines were made
    // earlier, so the difference is what the parsed listing keeps. Its texts are then subtracted
    // to give the bytes per entry beyond them.
    malloc_trim(0);
    const size_t before = mallinfo2().uordblks;
    const auto list = Parse(lines, {.today = today});
    const size_t held = mallinfo2().uordblks - before;
    const size_t texts = TextBytes(*list);
    std::printf("memory held by the listing: %.1f bytes per entry, %.1f of them beyond the texts (%.1f)\n",
                static_cast<double>(held) / static_cast<double>(count),
                static_cast<double>(held - texts) / static_cast<double>(count),
                static_cast<double>(texts) / static_cast<double>(count));
    return 0;
}
