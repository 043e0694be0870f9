#pragma once

// libcurl, loaded when the first transfer needs it. Linking it would make
// every program of the engine (and every test process) load libcurl and the
// thirty libraries it pulls in at start-up, though few ever transfer anything.

#include "KernelNamespace.h"

#include <curl/curl.h>

namespace OX_KERNEL_NS::HttpRequestImpl
{
// The libcurl functions the download host uses, named after them without
// the "curl_" prefix.
struct CurlLibrary
{
    CURLcode (*global_init)(long flags) = nullptr;
    void (*global_cleanup)() = nullptr;
    CURL* (*easy_init)() = nullptr;
    void (*easy_cleanup)(CURL* easy) = nullptr;
    CURLcode (*easy_setopt)(CURL* easy, CURLoption option, ...) = nullptr;
    CURLcode (*easy_getinfo)(CURL* easy, CURLINFO info, ...) = nullptr;
    const char* (*easy_strerror)(CURLcode code) = nullptr;
    CURLM* (*multi_init)() = nullptr;
    CURLMcode (*multi_cleanup)(CURLM* multi) = nullptr;
    CURLMcode (*multi_add_handle)(CURLM* multi, CURL* easy) = nullptr;
    CURLMcode (*multi_remove_handle)(CURLM* multi, CURL* easy) = nullptr;
    CURLMcode (*multi_perform)(CURLM* multi, int* running) = nullptr;
    CURLMsg* (*multi_info_read)(CURLM* multi, int* queued) = nullptr;
    CURLMcode (*multi_poll)(CURLM* multi, curl_waitfd extra[], unsigned int extraCount, int timeoutMs,
                            int* count) = nullptr;
    CURLMcode (*multi_wakeup)(CURLM* multi) = nullptr;
    const char* (*multi_strerror)(CURLMcode code) = nullptr;
    curl_slist* (*slist_append)(curl_slist* list, const char* text) = nullptr;
    void (*slist_free_all)(curl_slist* list) = nullptr;
};

// Loads libcurl once per process; false (logged, and again on every later
// call) when it or one of its functions is missing.
bool LoadCurlLibrary();

// The loaded functions; only valid after LoadCurlLibrary answered true (the
// host loads it before it creates anything that calls libcurl).
const CurlLibrary& Curl();
} // namespace OX_KERNEL_NS::HttpRequestImpl
