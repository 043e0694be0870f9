#pragma once

// The kernel's HTTP vocabulary: method names, header names and content types.
// Code that needs one of these texts uses the constant, never a literal of its
// own. Header names are compared without regard to letter case wherever they
// are looked up.

#include "KernelNamespace.h"

#include <string_view>

namespace OX_KERNEL_NS
{
namespace HttpMethods
{
inline constexpr std::string_view GET = "GET";
inline constexpr std::string_view POST = "POST";
inline constexpr std::string_view PUT = "PUT";
inline constexpr std::string_view DELETE = "DELETE";
inline constexpr std::string_view HEAD = "HEAD";
inline constexpr std::string_view OPTIONS = "OPTIONS";
inline constexpr std::string_view TRACE = "TRACE";
inline constexpr std::string_view CONNECT = "CONNECT";
inline constexpr std::string_view MERGE = "MERGE";
inline constexpr std::string_view PATCH = "PATCH";
} // namespace HttpMethods

namespace HttpHeaderNames
{
inline constexpr std::string_view Accept = "Accept";
inline constexpr std::string_view AcceptCharset = "Accept-Charset";
inline constexpr std::string_view AcceptEncoding = "Accept-Encoding";
inline constexpr std::string_view AcceptLanguage = "Accept-Language";
inline constexpr std::string_view AcceptRanges = "Accept-Ranges";
inline constexpr std::string_view Age = "Age";
inline constexpr std::string_view Allow = "Allow";
inline constexpr std::string_view Authorization = "Authorization";
inline constexpr std::string_view CacheControl = "Cache-Control";
inline constexpr std::string_view Connection = "Connection";
inline constexpr std::string_view ContentEncoding = "Content-Encoding";
inline constexpr std::string_view ContentLanguage = "Content-Language";
inline constexpr std::string_view ContentLength = "Content-Length";
inline constexpr std::string_view ContentLocation = "Content-Location";
inline constexpr std::string_view ContentMD5 = "Content-MD5";
inline constexpr std::string_view ContentRange = "Content-Range";
inline constexpr std::string_view ContentType = "Content-Type";
inline constexpr std::string_view Date = "Date";
inline constexpr std::string_view ETag = "ETag";
inline constexpr std::string_view Expect = "Expect";
inline constexpr std::string_view Expires = "Expires";
inline constexpr std::string_view From = "From";
inline constexpr std::string_view Host = "Host";
inline constexpr std::string_view IfMatch = "If-Match";
inline constexpr std::string_view IfModifiedSince = "If-Modified-Since";
inline constexpr std::string_view IfNoneMatch = "If-None-Match";
inline constexpr std::string_view IfRange = "If-Range";
inline constexpr std::string_view IfUnmodifiedSince = "If-Unmodified-Since";
inline constexpr std::string_view LastModified = "Last-Modified";
inline constexpr std::string_view Location = "Location";
inline constexpr std::string_view MaxForwards = "Max-Forwards";
inline constexpr std::string_view Pragma = "Pragma";
inline constexpr std::string_view ProxyAuthenticate = "Proxy-Authenticate";
inline constexpr std::string_view ProxyAuthorization = "Proxy-Authorization";
inline constexpr std::string_view Range = "Range";
inline constexpr std::string_view Referer = "Referer";
inline constexpr std::string_view RetryAfter = "Retry-After";
inline constexpr std::string_view Server = "Server";
inline constexpr std::string_view TE = "TE";
inline constexpr std::string_view Trailer = "Trailer";
inline constexpr std::string_view TransferEncoding = "Transfer-Encoding";
inline constexpr std::string_view Upgrade = "Upgrade";
inline constexpr std::string_view UserAgent = "User-Agent";
inline constexpr std::string_view Vary = "Vary";
inline constexpr std::string_view Via = "Via";
inline constexpr std::string_view Warning = "Warning";
inline constexpr std::string_view WWWAuthenticate = "WWW-Authenticate";
} // namespace HttpHeaderNames

namespace HttpContentTypes
{
inline constexpr std::string_view ApplicationAtomXml = "application/atom+xml";
inline constexpr std::string_view ApplicationHttp = "application/http";
inline constexpr std::string_view ApplicationJavascript = "application/javascript";
inline constexpr std::string_view ApplicationJson = "application/json";
inline constexpr std::string_view ApplicationJsonCharsetUtf8 = "application/json; charset=utf-8";
inline constexpr std::string_view ApplicationOctetStream = "application/octet-stream";
inline constexpr std::string_view ApplicationXWwwFormUrlencoded = "application/x-www-form-urlencoded";
inline constexpr std::string_view ApplicationXJavascript = "application/x-javascript";
inline constexpr std::string_view ApplicationXml = "application/xml";
inline constexpr std::string_view ApplicationZip = "application/zip";
inline constexpr std::string_view MessageHttp = "message/http";
inline constexpr std::string_view Text = "text";
inline constexpr std::string_view TextJavascript = "text/javascript";
inline constexpr std::string_view TextJson = "text/json";
inline constexpr std::string_view TextPlain = "text/plain";
inline constexpr std::string_view TextPlainCharsetUtf16 = "text/plain; charset=utf-16";
inline constexpr std::string_view TextPlainCharsetUtf16le = "text/plain; charset=utf-16le";
inline constexpr std::string_view TextPlainCharsetUtf8 = "text/plain; charset=utf-8";
inline constexpr std::string_view TextXJavascript = "text/x-javascript";
inline constexpr std::string_view TextXJson = "text/x-json";
} // namespace HttpContentTypes
} // namespace OX_KERNEL_NS
