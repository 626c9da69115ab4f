#include "fakes/windows/com_object.h"

#include <set>

namespace qxdsp::fakes {
namespace {

// Sees every release of task memory in the process, whichever module makes it.
struct TextSpy final : IMallocSpy {
    TextSpy() { EXPECT_EQ(CoRegisterMallocSpy(this), S_OK); }

    STDMETHODIMP_(void*) PreFree(void* block, BOOL) override {
        const std::lock_guard lock(Mutex);
        Lent.erase(block);
        return block;
    }

    STDMETHODIMP QueryInterface(REFIID, void** out) override {
        *out = this;
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 1; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP_(SIZE_T) PreAlloc(SIZE_T size) override { return size; }
    STDMETHODIMP_(void*) PostAlloc(void* block) override { return block; }
    STDMETHODIMP_(void) PostFree(BOOL) override {}
    STDMETHODIMP_(SIZE_T) PreRealloc(void* block, SIZE_T size, void** actual, BOOL) override {
        *actual = block;
        return size;
    }
    STDMETHODIMP_(void*) PostRealloc(void* block, BOOL) override { return block; }
    STDMETHODIMP_(void*) PreGetSize(void* block, BOOL) override { return block; }
    STDMETHODIMP_(SIZE_T) PostGetSize(SIZE_T size, BOOL) override { return size; }
    STDMETHODIMP_(void*) PreDidAlloc(void* block, BOOL) override { return block; }
    STDMETHODIMP_(int) PostDidAlloc(void*, BOOL, int answer) override { return answer; }
    STDMETHODIMP_(void) PreHeapMinimize() override {}
    STDMETHODIMP_(void) PostHeapMinimize() override {}

    std::mutex Mutex;
    std::set<void*> Lent;
};

// Never destroyed: the system calls it until the process is gone.
TextSpy& Spy() {
    static TextSpy& spy = *new TextSpy;
    return spy;
}

}  // namespace

wchar_t* LendText(const std::string& text) {
    TextSpy& spy = Spy();
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    auto* const wide = static_cast<wchar_t*>(CoTaskMemAlloc(size * sizeof(wchar_t)));
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, wide, size);

    const std::lock_guard lock(spy.Mutex);
    spy.Lent.insert(wide);
    return wide;
}

size_t TextsNotFreed() {
    const std::lock_guard lock(Spy().Mutex);
    return Spy().Lent.size();
}

}  // namespace qxdsp::fakes
