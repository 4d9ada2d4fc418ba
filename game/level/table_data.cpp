// Loading the data tables and reading their rows.

#include "game/level/table_data.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/assets/assets_helper.h"

#include <algorithm>
#include <charconv>

namespace game {

namespace detail {

// Loads the table texts and turns the known ones into rows. TableDataMgr::Init reads the mapping
// table, fetches the text of each table it names, then gives every registered reader the text
// stored under its resource name. The readers parse through ParseTableList, which uses the helpers
// here and each row type's Read. Lookups such as ParamInt go through those readers, so they find
// no rows until Init has run.
std::optional<json::Json> tablesOf(const std::string& text, const std::string& name,
                                   const json::Json*& rows) {
    rows = nullptr;
    std::optional<json::Json> root = json::Parse(text, TableDataMgr::GetResPath(name));
    if (!root) {
        engine::log::errorf("table ", name, " is unreadable; nothing is read from it");
        return std::nullopt;
    }
    if (!root->is_object()) {
        engine::log::errorf("table ", name, ": expected an object, found ", root->type_name());
        return std::nullopt;
    }
    json::FieldReader r(*root, "table " + name);
    // rows points inside the parsed document, so the caller has to keep the returned root alive
    // while it walks them. A null rows beside a valid root means an object without a usable array,
    // which both parse functions turn into an empty list.
    rows = r.Array("tables");
    return root;
}

bool isRow(const json::Json& row, const std::string& where) {
    if (row.is_object()) return true;
    engine::log::errorf(where, ": expected an object, found ", row.type_name(), "; skipped");
    return false;
}

void reportNoId(const std::string& where) {
    engine::log::errorf(where, ": the row has no integer ID; skipped");
}

// Only the lookup by ID ignores the later row: it stays in the reader's vector, so GetValues still
// returns it and LevelLayoutCount's fallback still counts it.
void reportDuplicate(const std::string& table, int id) {
    engine::log::errorf("table ", table, ": ID ", id, " appears again; the first row is used");
}

} // namespace detail

bool LevelTable::Read(json::FieldReader& r, LevelTable& row) {
    r.String("DecorateRes", row.DecorateRes);
    r.String("RoadTextrueRes", row.RoadTextrueRes);
    r.String("SkyColor", row.SkyColor);
    r.String("FogColor", row.FogColor);
    r.String("LotteryRes", row.LotteryRes);
    r.String("RoadRes", row.RoadRes);
    r.String("EndRes", row.EndRes);
    r.String("EndGroupName", row.EndGroupName);
    for (int slot = 0; slot < GroupSlotCount; ++slot) {
        std::string key = "Group" + std::to_string(slot + 1);
        const json::Json* names = r.Array(key.c_str());
        if (!names) continue;
        // A rejected entry leaves no gap: ["a", 5, "b"] fills the slot with "a" and "b".
        for (const json::Json& name : *names) {
            std::string text;
            if (json::ReadString(name, text))
                row.Groups[slot].push_back(std::move(text));
            else
                r.Reject(key.c_str(),
                         std::string("a group name is ") + name.type_name() + "; it is left out");
        }
    }
    return true;
}

std::optional<int> ParamTable::IntValue() const {
    // from_chars accepts neither leading blanks nor a plus sign, so both are stripped first: " +12
    // " gives 12.
    std::string_view text = Value;
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "12.5" stops at the point and gives none, as does a number
    // too large for int.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A false result does not drop the row, since ParseTableList ignores it; a row left with an empty
// Value gives none from IntValue.
bool ParamTable::Read(json::FieldReader& r, ParamTable& row) {
    return r.String("Value", row.Value);
}

bool TeamTable::Read(json::FieldReader& r, TeamTable& row) {
    r.Int("diamond", row.diamond);
    r.Int("value", row.value);
    r.Int("max", row.max);
    return true;
}

std::optional<TableList<std::string>> ParseMappingTable(const std::string& text) {
    const json::Json* names = nullptr;
    std::optional<json::Json> root = detail::tablesOf(text, TableDataMgr::MAPPINGTABLE_NAME, names);
    if (!root) return std::nullopt;
    TableList<std::string> list;
    if (!names) return list;
    for (const json::Json& name : *names) {
        std::string text;
        if (!json::ReadString(name, text) || text.empty()) {
            engine::log::errorf("table MappingTable: an entry is ", name.dump(),
                                ", not a table name; skipped");
            continue;
        }
        list.tables.push_back(std::move(text));
    }
    return list;
}

void TableDataHelper::Register() {
    RegisterReader(std::make_unique<TableDataReader<LevelTable>>("LevelTable"));
    RegisterReader(std::make_unique<TableDataReader<ParamTable>>("ParamTable"));
    RegisterReader(std::make_unique<TableDataReader<TeamTable>>("TeamTable"));
}

void TableDataHelper::RegisterReader(std::unique_ptr<ITableDataReader> table) {
    if (!table) return;
    std::type_index type = table->Type();
    auto same = std::find_if(m_readers.begin(), m_readers.end(),
                             [&](const std::unique_ptr<ITableDataReader>& r) { return r->Type() == type; });
    // Taken before the move below empties the pointer. A second reader of the same type replaces
    // the first in its place, which keeps the registration order and destroys the old reader, so
    // the map entry has to be renewed as well.
    ITableDataReader* reader = table.get();
    if (same != m_readers.end())
        *same = std::move(table);
    else
        m_readers.push_back(std::move(table));
    // TryGetReader casts on this key alone, so a reader whose Type is typeid(T) must be a
    // TableDataReader<T>.
    m_byType[type] = reader;
}

std::string TableDataMgr::GetResPath(std::string_view fileName) {
    std::string path = "Cfg/";
    path += fileName;
    return path;
}

void TableDataMgr::Init() {
    // Everything is rebuilt, so row and text pointers obtained before a repeated Init no longer
    // hold.
    m_tableDataHelper = std::make_unique<TableDataHelper>();
    m_mappingTable = {};
    m_allTable.clear();
    std::optional<std::string> mapping = AssetsHelper::LoadText(scene(), GetResPath(MAPPINGTABLE_NAME));
    if (!mapping)
        engine::log::errorf("TableDataMgr.Init: the mapping table ", GetResPath(MAPPINGTABLE_NAME),
                            " is missing");
    else if (auto list = ParseMappingTable(*mapping))
        m_mappingTable = std::move(*list);
    engine::log::trace("解析end  ");

    for (const std::string& name : m_mappingTable.tables) {
        if (m_allTable.count(name)) {
            engine::log::errorf("TableDataMgr.Init: table ", name, " is listed twice; loaded once");
            continue;
        }
        std::optional<std::string> text = AssetsHelper::LoadText(scene(), GetResPath(name));
        if (!text) {
            engine::log::errorf("TableDataMgr.Init: table ", name, " is listed but ", GetResPath(name),
                                " is missing");
            continue;
        }
        m_allTable.emplace(name, std::move(*text));
    }
    // Goes by the known readers, not by the listed tables: a listed table without a reader stays
    // available as raw text, and a known table that was not loaded gets null and ends up with no
    // rows.
    for (const auto& reader : m_tableDataHelper->Readers())
        reader->DeserializeObject(GetContent(reader->ResName()));
}

const std::string* TableDataMgr::GetContent(const std::string& resName) const {
    auto it = m_allTable.find(resName);
    // An empty file counts as missing.
    if (it == m_allTable.end() || it->second.empty()) {
        engine::log::errorf("tableData is null. name: ", resName);
        return nullptr;
    }
    return &it->second;
}

std::optional<int> TableDataMgr::ParamInt(int id) const {
    const ParamTable* row = GetValue<ParamTable>(id);
    if (!row) {
        engine::log::errorf("ParamTable: row ", id, " is missing");
        return std::nullopt;
    }
    std::optional<int> value = row->IntValue();
    if (!value)
        engine::log::errorf("ParamTable: row ", id, " value \"", row->Value, "\" is no decimal integer");
    return value;
}

std::optional<int> TableDataMgr::ParamInt(int id, int low, int high, std::string_view use) const {
    std::optional<int> value = ParamInt(id);
    // Both bounds are allowed: with 0..1000, 1000 passes and 1001 is refused. A missing row was
    // already reported by the call above, so it gets no second line here.
    if (value && (*value < low || *value > high)) {
        engine::log::errorf("ParamTable: row ", id, " (", use, ") value ", *value, " is outside ", low, "..",
                            high, "; refused");
        return std::nullopt;
    }
    return value;
}

int TableDataMgr::LevelLayoutCount() const {
    std::optional<int> value = ParamInt(1, 0, kMostLevelLayouts, "the number of level layouts");
    if (value) return *value;
    // With no level rows the fallback is 1, never 0, because GameMain::LevelLayoutId takes 0 to
    // mean there is no layout count. A 0 set in the parameter row itself is accepted.
    int rows = std::max<int>(1, static_cast<int>(GetValues<LevelTable>().size()));
    engine::log::errorf("ParamTable: the number of level rows, ", rows, ", is used as the level count");
    return rows;
}

int TableDataMgr::InterstitialGap() const {
    std::optional<int> value = ParamInt(2, 0, kMostInterstitialGap, "the interstitial gap");
    if (value) return *value;
    engine::log::error("ParamTable: the interstitial gap 2 is used");
    return 2;
}

} // namespace game
