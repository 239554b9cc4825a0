// Table loading against a plain read of the same bytes. A synthetic table set of about 50 MB
// (skill-like rows of numbers, reals, keys and arrays; text rows in eight languages, each
// column in its own script; the configuration table) is written to a temporary content
// folder once. BM_PlainRead reads
// every file into memory; BM_LoadTables fetches the same files through the content source
// and builds the tables with their indexes. Both report bytes per second; the goal is loading
// within 3 times the plain read (the counter times_plain_read of BM_LoadTables compares the
// two within the same rounds; allocations_per_load counts the heap allocations of one load, goal
// under 1,000 for the whole set). BM_Parse* build each kind of table from bytes already in
// memory, to show where loading spends its time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/CountingAllocator.h"
#include "platform/content/ContentSource.h"
#include "tables/ConfigTable.h"
#include "tables/TableBase.h"
#include "tables/TableCatalogue.h"
#include "tables/Tables.h"

namespace {

namespace fs = std::filesystem;
using namespace rk::tables;

// A row type is plain data plus a Columns() tuple. BM_LoadTables and the constructor of TableSet
// both use this type, so written and read columns come from the same list. Fields the generator
// leaves alone, such as AimType or MarkerSize, are still written with their default values.
struct SkillLikeRow {
    std::int32_t SkillGradeID = 0, SkillID = 0, Grade = 0, Count = 0, ProjectileID = 0;
    std::int32_t AimType = 0, SubAimType = 0, MarkerType = 0;
    bool VisibleWhilePlaying = false, Cancel = false;
    TableString Name, Icon;
    Real Cooldown, AutoChargeCooldown, MarkerSize, DistanceMin, DistanceMax, ChargingTime;
    TableArray<std::int32_t> Event;
    TableArray<Real> Values;
    // Adding a field takes two edits, the member and its entry here; a member without an entry is
    // not part of the tuple. Self has no other use in the body than to serve RK_COLUMN.
    static constexpr auto Columns() {
        using Self = SkillLikeRow;
        return std::tuple{RK_COLUMN(SkillGradeID), RK_COLUMN(SkillID), RK_COLUMN(Grade), RK_COLUMN(Count),
                          RK_COLUMN(ProjectileID), RK_COLUMN(AimType), RK_COLUMN(SubAimType), RK_COLUMN(MarkerType),
                          RK_COLUMN(VisibleWhilePlaying), RK_COLUMN(Cancel), RK_COLUMN(Name), RK_COLUMN(Icon),
                          RK_COLUMN(Cooldown), RK_COLUMN(AutoChargeCooldown), RK_COLUMN(MarkerSize),
                          RK_COLUMN(DistanceMin), RK_COLUMN(DistanceMax), RK_COLUMN(ChargingTime), RK_COLUMN(Event),
                          RK_COLUMN(Values)};
    }
};
class SkillLikeTable : public TableBase<SkillLikeRow> {
public:
    static constexpr std::string_view FileName = "SkillLike";
    // The base class is initialised before the members, so the rows have already been moved into
    // it when the two dictionaries are made from them. The parameter is moved from by then and
    // must not be used to build an index.
    explicit SkillLikeTable(RowArray<Row> rows)
        : TableBase(std::move(rows)), byGrade_(MakeDictionary(&Row::SkillGradeID)), bySkill_(MakeArrayDictionary(&Row::SkillID)) {}

private:
    UniqueIndex<std::int32_t, Row> byGrade_;
    // Groups rows by skill. The generator sets SkillID to SkillGradeID / 10, so grade ids 123450
    // to 123459 all fall under skill 12345.
    GroupedIndex<std::int32_t, Row> bySkill_;
};

// Nine string columns and no numbers, so parsing these rows is string work throughout.
struct TextRow {
    TableString Key, Korean, English, Thai, ChineseTraditional, Japanese, Spanish, Portuguese, Indonesian;
    static constexpr auto Columns() {
        using Self = TextRow;
        return std::tuple{RK_COLUMN(Key),      RK_COLUMN(Korean),  RK_COLUMN(English),
                          RK_COLUMN(Thai),     RK_COLUMN(ChineseTraditional), RK_COLUMN(Japanese),
                          RK_COLUMN(Spanish),  RK_COLUMN(Portuguese), RK_COLUMN(Indonesian)};
    }
};
class TextTable : public TableBase<TextRow> {
public:
    static constexpr std::string_view FileName = "Text";
    explicit TextTable(RowArray<Row> rows) : TableBase(std::move(rows)), byKey_(MakeDictionary(&Row::Key)) {}

private:
    // Keyed by std::string while the column itself is a TableString. The generated keys hold the
    // part and a running number, as in Text_Key_2_17, so no key occurs twice.
    UniqueIndex<std::string, Row> byKey_;
};

// Text in one language's script, as a language column holds it (placeholders included).
std::string Text(std::mt19937& g, int language, std::size_t minLen, std::size_t maxLen) {
    // The outer index is the language number, in the order of the pointer list in the constructor
    // of TableSet; change both together. Non-Latin words are spelled as UTF-8 bytes. A hex escape
    // swallows any hex digit that follows it, so a letter from a to f straight after one would
    // need a split literal.
    static const std::vector<std::vector<std::string>> kWords = {
        {"\xEC\x8A\xA4\xED\x82\xAC", "\xEB\x8D\xB0\xEB\xAF\xB8\xEC\xA7\x80", "\xEB\xB3\xB4\xED\x98\xB8\xEB\xA7\x89", "{0}"},  // Korean
        {"skill", "damage", "shield", "Rakmoor", "{0}"},                                                           // English
        {"\xE0\xB8\xAA\xE0\xB8\x81\xE0\xB8\xB4\xE0\xB8\xA5", "\xE0\xB9\x82\xE0\xB8\xA5\xE0\xB9\x88", "{0}"},                     // Thai
        {"\xE6\x8A\x80\xE8\x83\xBD", "\xE5\x82\xB7\xE5\xAE\xB3", "\xE8\xAD\xB7\xE7\x9B\xBE", "{0}"},                                 // Chinese
        {"\xE3\x82\xB9\xE3\x82\xAD\xE3\x83\xAB", "\xE3\x83\x80\xE3\x83\xA1\xE3\x83\xBC\xE3\x82\xB8", "{0}"},                     // Japanese
        {"habilidad", "da\xC3\xB1o", "escudo", "{0}"},                                                              // Spanish
        {"habilidade", "dano", "escudo", "a\xC3\xA7\xC3\xA3o", "{0}"},                                               // Portuguese
        {"kemampuan", "kerusakan", "perisai", "{0}"},                                                             // Indonesian
    };
    // There is no bounds check: language must be 0 to 7.
    const auto& words = kWords[static_cast<std::size_t>(language)];
    // Gives a target from minLen to maxLen inclusive, counted in bytes and not in characters.
    // maxLen must not be below minLen, because the subtraction is unsigned.
    const std::size_t len = minLen + g() % (maxLen - minLen + 1);
    std::string s;
    // Whole words are appended until the target is reached, so a UTF-8 sequence is never cut, but
    // the result can pass maxLen. With a target of 90 and 89 bytes present, a 12-byte word and its
    // space give 102. The text ends in a space.
    while (s.size() < len) {
        s += words[g() % words.size()];
        s += ' ';
    }
    return s;
}

Real RandomReal(std::mt19937& g) {
    // Two decimals from 0.00 to 999.99; a draw of 150 gives 1.5.
    const float f = static_cast<float>(g() % 100000) / 100.0f;
    // The second argument is the same value in fixed point with 16 fractional bits: 1.5 becomes
    // 98304. It is derived from the float, not from the draw, so both forms describe the same
    // number.
    return Real(f, static_cast<std::int64_t>(f * 65536.0f));
}

// Owns the temporary folder: the constructor fills it and the destructor removes it. A copy would
// delete the folder under the original, so the set is handed around by const reference.
struct TableSet {
    fs::path root;
    // Filled by Write in call order and without the .bytes ending, which readers add themselves.
    std::vector<std::string> names;  // Config, SkillLike_i, Text_i
    std::size_t bytes = 0;

    TableSet() {
        // The random suffix gives runs separate folders, so one run does not remove files that
        // another is still reading.
        root = fs::temp_directory_path() / ("rk_bench_tables_" + std::to_string(std::random_device{}()));
        fs::create_directories(root / "Table");
        // The fixed seed makes the generated values repeat from run to run, which keeps timings
        // comparable. Adding, removing or reordering a draw changes all values after it.
        std::mt19937 g(1);
        for (int part = 0; part < 8; ++part) {
            std::vector<SkillLikeRow> rows(24000);
            for (auto& r : rows) {
                r.SkillGradeID = static_cast<std::int32_t>(g() % 1000000);
                r.SkillID = r.SkillGradeID / 10;
                r.Grade = static_cast<std::int32_t>(g() % 5);
                r.Count = 1;
                r.ProjectileID = static_cast<std::int32_t>(g() % 500);
                r.VisibleWhilePlaying = g() & 1;
                r.Name = "Skill_" + std::to_string(r.SkillGradeID);
                r.Icon = "Icon_Skill_" + std::to_string(r.SkillID);
                r.Cooldown = RandomReal(g);
                r.DistanceMax = RandomReal(g);
                // Braced lists evaluate their elements from left to right, so these draws keep a
                // fixed order.
                r.Event = {static_cast<std::int32_t>(g() % 9000), static_cast<std::int32_t>(g() % 9000)};
                r.Values = {RandomReal(g), RandomReal(g), RandomReal(g)};
            }
            Write("SkillLike_" + std::to_string(part), WriteTableFile<SkillLikeRow>(rows));
        }
        for (int part = 0; part < 4; ++part) {
            std::vector<TextRow> rows(9000);
            int k = 0;
            for (auto& r : rows) {
                r.Key = "Text_Key_" + std::to_string(part) + "_" + std::to_string(k++);
                int language = 0;
                // The position in this list is the language number passed to Text. Key is left out
                // because it was set above.
                for (TableString* s : {&r.Korean, &r.English, &r.Thai, &r.ChineseTraditional, &r.Japanese, &r.Spanish,
                                       &r.Portuguese, &r.Indonesian})
                    *s = Text(g, language++, 8, 90);
            }
            Write("Text_" + std::to_string(part), WriteTableFile<TextRow>(rows));
        }
        std::vector<ConfigTableRow> config(20000);
        int i = 0;
        for (auto& r : config) {
            r.ID = "Config_Constant_" + std::to_string(i++);
            r.Value = RandomReal(g);
        }
        Write("Config", WriteTableFile<ConfigTableRow>(config));
    }
    ~TableSet() {
        // With an error_code, remove_all reports a failed removal there instead of throwing out of
        // the destructor; the folder is then left behind.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    void Write(const std::string& name, const std::vector<std::uint8_t>& file) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before anything reads it.
        std::ofstream(root / "Table" / (name + ".bytes"), std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        names.push_back(name);
        // The running total becomes the bytes-per-round figure of BM_PlainRead and BM_LoadTables.
        bytes += file.size();
    }
};

const TableSet& Set() {
    // Built on the first call and kept until the program exits. The library may call a benchmark
    // function several times to settle its iteration count, and those calls share the same files.
    // Callers fetch the set before their timed loop, so writing it is not measured.
    static const TableSet set;
    return set;
}

void PlainReadAll(const TableSet& set) {
    for (const std::string& name : set.names) {
        std::ifstream in(set.root / "Table" / (name + ".bytes"), std::ios::binary);
        // Opens, sizes and reads one file at a time into a fresh vector, so the baseline includes
        // one allocation and the zero fill for each file.
        in.seekg(0, std::ios::end);
        std::vector<std::uint8_t> data(static_cast<std::size_t>(in.tellg()));
        in.seekg(0);
        in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
        // Makes the buffer count as used, so the compiler cannot drop work whose result nobody
        // reads.
        benchmark::DoNotOptimize(data.data());
    }
}

void BM_PlainRead(benchmark::State& state) {
    const TableSet& set = Set();
    for (auto _ : state) PlainReadAll(set);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * set.bytes));
    state.counters["MB"] = static_cast<double>(set.bytes) / 1e6;
}

void BM_LoadTables(benchmark::State& state) {
    const TableSet& set = Set();
    // Rooted at the set's folder, hence the "Table/" prefix in the paths below.
    content::DirectorySource source(set.root);
    double loadSeconds = 0, plainSeconds = 0;
    std::int64_t allocations = 0;
    for (auto _ : state) {
        const std::int64_t allocationsBefore = rk::bench::Allocations();
        const auto start = std::chrono::steady_clock::now();
        // Loading is measured; releasing the previous round's tables is not.
        std::vector<std::shared_ptr<const void>> loaded;
        // Each file is turned into its table before the next one is loaded into the same buffer.
        content::LoadBuffer buffer;  // one for the whole load, as the loading road keeps it
        for (const std::string& name : set.names) {
            const auto file = source.LoadBytesInto("Table/" + name + ".bytes", buffer);
            // Config goes through the Tables class and is then fetched back from it; the other
            // names are told apart by prefix, and whatever is neither Config nor SkillLike is read
            // as text. A new kind of file needs its own branch here.
            if (name == "Config") {
                Tables::Load_Seperate(file.data, name);
                loaded.push_back(Tables::Config());
            } else if (name.rfind("SkillLike", 0) == 0) {
                loaded.push_back(ReadTable<SkillLikeTable>(file.data));
            } else {
                loaded.push_back(ReadTable<TextTable>(file.data));
            }
        }
        // The clock is read before the allocation counter, and both before the pause, so neither
        // figure includes the clean-up below.
        const auto loadedAt = std::chrono::steady_clock::now();
        allocations += rk::bench::Allocations() - allocationsBefore;
        state.PauseTiming();
        // The vector has kept all tables alive up to here, so no destructor ran inside the
        // measured span. Config is also reachable through Tables, which is why that is cleared as
        // well.
        loaded.clear();
        Tables::Clear();
        // The plain read of the same files, timed in the same round, for the ratio.
        const auto plainStart = std::chrono::steady_clock::now();
        PlainReadAll(set);
        plainSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - plainStart).count();
        loadSeconds += std::chrono::duration<double>(loadedAt - start).count();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * set.bytes));
    state.counters["MB"] = static_cast<double>(set.bytes) / 1e6;
    // Ratio of the summed times over all rounds: 120 ms of loading against 60 ms of reading gives
    // 2. The test avoids a division by zero.
    state.counters["times_plain_read"] = plainSeconds > 0 ? loadSeconds / plainSeconds : 0;
    state.counters["allocations_per_load"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
}

BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTables)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {
// T must be the table type whose columns match the files under the prefix, since the prefix alone
// selects what is parsed.
template <typename T>
void BM_ParseOnly(benchmark::State& state, const char* prefix) {
    const TableSet& set = Set();
    content::DirectorySource source(set.root);
    std::vector<std::vector<std::uint8_t>> files;
    std::size_t bytes = 0;
    for (const std::string& name : set.names)
        if (name.rfind(prefix, 0) == 0) {
            // File reading happens here, before the loop, and the vectors outlive it, so each
            // round parses the same bytes in memory.
            files.push_back(source.LoadBytes("Table/" + name + ".bytes").data);
            bytes += files.back().size();
        }
    for (auto _ : state) {
        std::vector<std::shared_ptr<const T>> loaded;
        for (const auto& f : files) loaded.push_back(ReadTable<T>(f));
        state.PauseTiming();
        loaded.clear();
        state.ResumeTiming();
    }
    // Counts just the files that matched, not the whole set, so the rates of the three kinds can
    // be compared.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
void BM_ParseSkillLike(benchmark::State& state) { BM_ParseOnly<SkillLikeTable>(state, "SkillLike"); }
void BM_ParseText(benchmark::State& state) { BM_ParseOnly<TextTable>(state, "Text"); }
// Calls ReadTable directly instead of going through Tables, so there is no shared state to clear
// between rounds.
void BM_ParseConfig(benchmark::State& state) { BM_ParseOnly<ConfigTable>(state, "Config"); }
BENCHMARK(BM_ParseSkillLike)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseConfig)->Unit(benchmark::kMillisecond);
}  // namespace

// Supplies main. The BENCHMARK lines above have registered their functions during static
// initialisation, before it runs.
BENCHMARK_MAIN();
