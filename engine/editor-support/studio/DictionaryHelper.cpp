/*
 * Reads JSON values in two stages. A lookup by key, by index or by both yields a pointer, or null
 * when nothing usable is there; a converter then turns that pointer into the wanted type or falls
 * back to the caller's default. Lookups of nested values return a shared null value instead of a
 * pointer, so reads can be chained without a test at each level. The helper itself is a lazily
 * created singleton guarded by a mutex.
 */
#include "engine/editor-support/studio/DictionaryHelper.h"

#include <atomic>
#include <limits>
#include <mutex>

namespace mosaic {
namespace studio {

namespace {

std::atomic<DictionaryHelper*> s_dictionaryHelper{nullptr};
std::mutex s_instanceMutex;

// Gives the reference-returning getters something to refer to when a lookup fails. It is neither
// object nor array, so further lookups in it fail as well and end in defaults.
const rapidjson::Value& nullValue() {
    static const rapidjson::Value kNull;
    return kNull;
}

const rapidjson::Value* member(const rapidjson::Value& root, const char* key) {
    // FindMember() may only be called on an object, so the type is tested first.
    if (!key || !root.IsObject()) return nullptr;
    auto it = root.FindMember(key);
    if (it == root.MemberEnd() || it->value.IsNull()) return nullptr;
    return &it->value;
}

// Bounds are checked here because RapidJSON's own operator[] does no more than assert them. A null
// element counts as absent, just as a null member does.
const rapidjson::Value* element(const rapidjson::Value& array, int idx) {
    if (!array.IsArray() || idx < 0 || static_cast<rapidjson::SizeType>(idx) >= array.Size()) return nullptr;
    const rapidjson::Value& value = array[static_cast<rapidjson::SizeType>(idx)];
    return value.IsNull() ? nullptr : &value;
}

const rapidjson::Value* arrayElement(const rapidjson::Value& root, const char* key, int idx) {
    const rapidjson::Value* array = member(root, key);
    return array ? element(*array, idx) : nullptr;
}

// Numbers written with a fraction are truncated towards zero: 2.9 gives 2 and -2.9 gives -2. A
// number outside int, such as 3000000000, gives the default.
int toInt(const rapidjson::Value* v, int def) {
    if (!v) return def;
    if (v->IsInt()) return v->GetInt();
    if (v->IsNumber()) {
        const double d = v->GetDouble();
        // Written as a negated "inside the range" test so that NaN, for which both comparisons are
        // false, also gives the default before the cast.
        if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max())) return def;
        return static_cast<int>(d);
    }
    return def;
}

float toFloat(const rapidjson::Value* v, float def) {
    if (!v || !v->IsNumber()) return def;
    return static_cast<float>(v->GetDouble());
}

bool toBool(const rapidjson::Value* v, bool def) {
    if (!v) return def;
    return v->IsTrue();
}

// The text is not copied: the pointer belongs to the JSON document and is valid only while that
// value exists unchanged.
const char* toString(const rapidjson::Value* v, const char* def) {
    if (!v || !v->IsString()) return def;
    return v->GetString();
}

}  // namespace

// The first calls may come from the main thread and the armature loader's
// worker at once.
DictionaryHelper* DictionaryHelper::getInstance() {
    // Fast path without the lock. The acquire load pairs with the release store below, so a thread
    // that sees the pointer also sees the constructed object.
    DictionaryHelper* helper = s_dictionaryHelper.load(std::memory_order_acquire);
    if (helper) return helper;
    std::lock_guard<std::mutex> lock(s_instanceMutex);
    // Checked again under the lock, as another thread may have created the helper while this one
    // waited. Relaxed order is enough because the mutex already orders the accesses.
    helper = s_dictionaryHelper.load(std::memory_order_relaxed);
    if (!helper) {
        helper = new DictionaryHelper();
        s_dictionaryHelper.store(helper, std::memory_order_release);
    }
    return helper;
}

// Pointers obtained earlier dangle after this, so no other thread may still be using the helper. A
// later getInstance() creates a new one.
void DictionaryHelper::destroyInstance() {
    std::lock_guard<std::mutex> lock(s_instanceMutex);
    delete s_dictionaryHelper.exchange(nullptr);
}

// The reference points into root's document, or to the shared null value, and must not outlive the
// document.
const rapidjson::Value& DictionaryHelper::getSubDictionary(const rapidjson::Value& root, const char* key) {
    const rapidjson::Value* v = member(root, key);
    return v ? *v : nullValue();
}

const rapidjson::Value& DictionaryHelper::getSubDictionary(const rapidjson::Value& root, const char* key, int idx) {
    const rapidjson::Value* v = arrayElement(root, key, idx);
    return v ? *v : nullValue();
}

const rapidjson::Value& DictionaryHelper::getSubDictionary(const rapidjson::Value& root, int idx) {
    const rapidjson::Value* v = element(root, idx);
    return v ? *v : nullValue();
}

int DictionaryHelper::getIntValue(const rapidjson::Value& root, const char* key, int def) {
    return toInt(member(root, key), def);
}

float DictionaryHelper::getFloatValue(const rapidjson::Value& root, const char* key, float def) {
    return toFloat(member(root, key), def);
}

bool DictionaryHelper::getBooleanValue(const rapidjson::Value& root, const char* key, bool def) {
    return toBool(member(root, key), def);
}

const char* DictionaryHelper::getStringValue(const rapidjson::Value& root, const char* key, const char* def) {
    return toString(member(root, key), def);
}

// An empty array gives 0, while a missing member or one that is not an array gives def; a def of
// -1 tells the two apart.
int DictionaryHelper::getArrayCount(const rapidjson::Value& root, const char* key, int def) {
    const rapidjson::Value* v = member(root, key);
    if (!v || !v->IsArray()) return def;
    return static_cast<int>(v->Size());
}

int DictionaryHelper::getIntValueFromArray(const rapidjson::Value& root, const char* arrayKey, int idx, int def) {
    return toInt(arrayElement(root, arrayKey, idx), def);
}

float DictionaryHelper::getFloatValueFromArray(const rapidjson::Value& root, const char* arrayKey, int idx,
                                               float def) {
    return toFloat(arrayElement(root, arrayKey, idx), def);
}

bool DictionaryHelper::getBoolValueFromArray(const rapidjson::Value& root, const char* arrayKey, int idx,
                                             bool def) {
    return toBool(arrayElement(root, arrayKey, idx), def);
}

const char* DictionaryHelper::getStringValueFromArray(const rapidjson::Value& root, const char* arrayKey, int idx,
                                                      const char* def) {
    return toString(arrayElement(root, arrayKey, idx), def);
}

const rapidjson::Value& DictionaryHelper::getDictionaryFromArray(const rapidjson::Value& root, const char* key,
                                                                 int idx) {
    const rapidjson::Value* v = arrayElement(root, key, idx);
    return v ? *v : nullValue();
}

bool DictionaryHelper::checkObjectExist(const rapidjson::Value& root, const char* key) {
    return root.IsObject() && key && root.HasMember(key);
}

// Tests only the position, so a null element exists here although the getters treat it as absent.
bool DictionaryHelper::checkObjectExist(const rapidjson::Value& root, int index) {
    return root.IsArray() && index >= 0 && static_cast<rapidjson::SizeType>(index) < root.Size();
}

}  // namespace studio
}  // namespace mosaic
