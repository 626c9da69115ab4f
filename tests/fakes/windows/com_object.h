// What the objects of the stand-in audio driver share: the call log, and the count of what they have lent
// out.
#pragma once

#include <windows.h>

#include <devicetopology.h>
#include <gtest/gtest.h>
#include <mmdeviceapi.h>

#include <atomic>

#include "fakes/call_log.h"

namespace qxdsp::fakes {

struct Ledger {
    CallLog Calls;
    std::atomic<int> References = 0;
};

// A text in task memory, which the receiver must free, and the number of those that it has not.
wchar_t* LendText(const std::string& text);
size_t TextsNotFreed();

// Its owner decides how long it lives; references are only counted. Calls are logged as "name.Operation".
template <class... Interfaces>
class ComObject : public Interfaces... {
public:
    ComObject(Ledger& ledger, std::string name) : Name(std::move(name)), Books(ledger) {}
    virtual ~ComObject() = default;

    STDMETHODIMP QueryInterface(REFIID id, void** out) override { return Serve("QueryInterface", id, out); }

    STDMETHODIMP_(ULONG) AddRef() override {
        ++Books.References;
        return ++References;
    }

    STDMETHODIMP_(ULONG) Release() override {
        EXPECT_GT(References, 0) << Name << " is released once too often";
        --Books.References;
        return --References;
    }

    const std::string Name;

protected:
    virtual bool Offers(REFIID) const { return true; }

    // Logs the call and, unless it is the one to fail, lets `answer` give the result.
    template <class Answer>
    HRESULT Call(const char* operation, const Answer& answer) {
        EXPECT_GT(References, 0) << Name << "." << operation << " is called without a reference";
        return Books.Calls.Fails(Name + "." + operation) ? CallLog::kFailure : answer();
    }

    template <class T, class Value>
    HRESULT Give(const char* operation, T* out, const Value& value) {
        return Call(operation, [&] { return Store(out, value); });
    }

    HRESULT Serve(const char* operation, REFIID id, void** out) {
        return Call(operation,
                    [&] { return Offers(id) && (Lend<Interfaces>(id, out) || ...) ? S_OK : E_NOINTERFACE; });
    }

    template <class T>
    static HRESULT Store(T* out, std::type_identity_t<T> value) {
        *out = value;
        return S_OK;
    }

    static HRESULT Store(wchar_t** out, const std::string& text) { return Store(out, LendText(text)); }

    template <class Interface, class Object>
    requires std::is_base_of_v<Interface, Object>
    static HRESULT Store(Interface** out, Object* object) {
        if (!object) return E_NOTFOUND;
        object->AddRef();
        *out = object;
        return S_OK;
    }

    HRESULT Unexpected() const {
        ADD_FAILURE() << Name << " gets a call that the library has no business making";
        return E_NOTIMPL;
    }

private:
    template <class Interface>
    bool Lend(REFIID id, void** out) {
        if (id != __uuidof(Interface)) return false;
        AddRef();
        *out = static_cast<Interface*>(this);
        return true;
    }

    Ledger& Books;
    std::atomic<int> References = 0;
};

}  // namespace qxdsp::fakes
