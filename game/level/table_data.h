#pragma once
// The data tables in "Cfg/": the mapping table lists every table file; the level, parameter and team
// tables are parsed into rows keyed by ID. Rows are read-only once loaded.

#include "game/core/json_fields.h"
#include "game/core/mono_singleton.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace game {

namespace detail {
// The parsed text and its "tables" array (none when absent or not an array, with an error line).
std::optional<json::Json> tablesOf(const std::string& text, const std::string& name, const json::Json*& rows);
bool isRow(const json::Json& row, const std::string& where);
void reportNoId(const std::string& where);
void reportDuplicate(const std::string& table, int id);
} // namespace detail

template <class T>
struct TableList {
    std::vector<T> tables;
};

struct TableDataBase {
    int ID = 0;
};

struct LevelTable : TableDataBase {
    static constexpr int GroupSlotCount = 20;

    std::string DecorateRes;
    std::string RoadTextrueRes;
    std::string SkyColor;
    std::string FogColor;
    std::string LotteryRes;
    std::string RoadRes;
    std::string EndRes;
    std::string EndGroupName;
    // Groups[0] holds the file's "Group1", Groups[19] its "Group20": the names that may fill each slot.
    std::array<std::vector<std::string>, GroupSlotCount> Groups;

    static bool Read(json::FieldReader& r, LevelTable& row);
};

struct ParamTable : TableDataBase {
    std::string Value;

    // The value as a decimal integer; none when it is not one.
    std::optional<int> IntValue() const;
    static bool Read(json::FieldReader& r, ParamTable& row);
};

struct TeamTable : TableDataBase {
    int diamond = 0;
    int value = 0;
    int max = 0;

    static bool Read(json::FieldReader& r, TeamTable& row);
};

class ITableDataReader {
public:
    virtual ~ITableDataReader() = default;
    virtual std::type_index Type() const = 0;
    virtual const std::string& ResName() const = 0;
    // Parses a table file's text; none (the text was missing) parses nothing.
    virtual void DeserializeObject(const std::string* content) = 0;
};

template <class T>
class TableDataReader final : public ITableDataReader {
public:
    explicit TableDataReader(std::string resName) : m_resName(std::move(resName)) {}

    std::type_index Type() const override { return typeid(T); }
    const std::string& ResName() const override { return m_resName; }
    void DeserializeObject(const std::string* content) override;

    // The row with that ID, or none (no log line).
    const T* GetValue(int key) const {
        auto it = m_mapDatas.find(key);
        return it == m_mapDatas.end() ? nullptr : &m_lstDatas[it->second];
    }
    const std::vector<T>& GetValues() const { return m_lstDatas; }

private:
    std::unordered_map<int, std::size_t> m_mapDatas; // ID -> index into m_lstDatas
    std::vector<T> m_lstDatas;
    std::string m_resName;
};

class TableDataHelper {
public:
    TableDataHelper() { Register(); }

    void Register();
    void RegisterReader(std::unique_ptr<ITableDataReader> table);
    template <class T>
    TableDataReader<T>* TryGetReader() const {
        auto it = m_byType.find(typeid(T));
        return it == m_byType.end() ? nullptr : static_cast<TableDataReader<T>*>(it->second);
    }
    // In registration order.
    const std::vector<std::unique_ptr<ITableDataReader>>& Readers() const { return m_readers; }

private:
    std::vector<std::unique_ptr<ITableDataReader>> m_readers;
    std::unordered_map<std::type_index, ITableDataReader*> m_byType;
};

class TableDataMgr : public MonoSingleton<TableDataMgr> {
public:
    static constexpr const char* MAPPINGTABLE_NAME = "MappingTable";

    // Loads the mapping table and every table it lists through AssetsHelper, then parses the
    // tables the game knows. A missing or unreadable table is an error line; the others still load.
    void Init();

    template <class TValue>
    const TValue* GetValue(int key) const {
        auto* reader = m_tableDataHelper ? m_tableDataHelper->TryGetReader<TValue>() : nullptr;
        return reader ? reader->GetValue(key) : nullptr;
    }
    template <class TValue>
    const std::vector<TValue>& GetValues() const {
        static const std::vector<TValue> none;
        auto* reader = m_tableDataHelper ? m_tableDataHelper->TryGetReader<TValue>() : nullptr;
        return reader ? reader->GetValues() : none;
    }
    // The raw text of a listed table file; none with the error line "tableData is null. name: " otherwise.
    const std::string* GetContent(const std::string& resName) const;
    static std::string GetResPath(std::string_view fileName);

    // Parameter row 1, the number of distinct level layouts. When the row is missing, no decimal integer
    // or outside 0..kMostLevelLayouts, the number of level rows (at least 1), with an error line.
    int LevelLayoutCount() const;
    // Parameter row 2, the interstitial gap; 2 with an error line when missing, no decimal integer or
    // outside 0..kMostInterstitialGap.
    int InterstitialGap() const;
    // Parameter row `id` as a decimal integer; none with an error line when it is missing or is not one.
    std::optional<int> ParamInt(int id) const;
    // The same, and none with an error line naming `use` when it lies outside low..high: a value no
    // designer means (a bonus multiplier of a billion) is refused, and the reader's default applies.
    std::optional<int> ParamInt(int id, int low, int high, std::string_view use) const;

    // The sane ranges of the parameter rows.
    static constexpr int kMostLevelLayouts = 10000;
    static constexpr int kMostInterstitialGap = 1000;
    static constexpr int kMostVideoBonusMultiplier = 100; // row 5
    static constexpr int kMostOfferDiamonds = 1000000;    // rows 6 to 8

    const TableList<std::string>& MappingTable() const { return m_mappingTable; }

private:
    TableList<std::string> m_mappingTable;
    std::unordered_map<std::string, std::string> m_allTable;
    std::unique_ptr<TableDataHelper> m_tableDataHelper;
};

// The rows of a table file's text, in file order. None with an error line when the text is no JSON object;
// a row that is no object, or has no usable ID, is skipped with an error line.
template <class T>
std::optional<TableList<T>> ParseTableList(const std::string& text, const std::string& name) {
    const json::Json* rows = nullptr;
    std::optional<json::Json> root = detail::tablesOf(text, name, rows);
    if (!root) return std::nullopt;
    TableList<T> list;
    if (!rows) return list;
    list.tables.reserve(rows->size());
    for (std::size_t i = 0; i < rows->size(); ++i) {
        std::string where = name + " tables[" + std::to_string(i) + "]";
        if (!detail::isRow((*rows)[i], where)) continue;
        json::FieldReader r((*rows)[i], where);
        T row;
        if (!r.Int("ID", row.ID)) {
            detail::reportNoId(where);
            continue;
        }
        T::Read(r, row);
        list.tables.push_back(std::move(row));
    }
    return list;
}
// The mapping table: the names of the table files.
std::optional<TableList<std::string>> ParseMappingTable(const std::string& text);

template <class T>
void TableDataReader<T>::DeserializeObject(const std::string* content) {
    m_mapDatas.clear();
    m_lstDatas.clear();
    if (!content) return;
    std::optional<TableList<T>> list = ParseTableList<T>(*content, m_resName);
    if (!list) return;
    m_lstDatas = std::move(list->tables);
    for (std::size_t i = 0; i < m_lstDatas.size(); ++i)
        if (!m_mapDatas.emplace(m_lstDatas[i].ID, i).second)
            detail::reportDuplicate(m_resName, m_lstDatas[i].ID);
}

} // namespace game
