// libxml2 for turnavi-cli, loaded on first use.
//
// The script library's HTML documents (ParseHTML) are libxml2's, but most scripts never
// parse a page; linked as usual, the library and its own dependencies (liblzma) would be
// mapped and relocated at every start of `turnavi-cli script`, about a twentieth of the
// page faults of an empty run. The program defines here the libxml2 functions the
// script library calls; each opens libxml2 on its first call and goes on to the
// library's own function. The program is linked with --as-needed, so libxml2 is not among
// its needed libraries; the commands module and the window link libxml2 as usual.
#include <dlfcn.h>
#include <libxml/HTMLparser.h>
#include <libxml/HTMLtree.h>
#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <cstdio>
#include <cstdlib>
#include <type_traits>

namespace {

constexpr const char* kLibrary = "libxml2.so.2";

[[noreturn]] void cannotLoad(const char* what) {
  const char* why = dlerror();
  std::fprintf(stderr, "turnavi-cli: cannot load %s from %s: %s\n", what, kLibrary, why != nullptr ? why : "not found");
  std::abort();
}

void* library() {
  static void* const handle = [] {
    void* h = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (h == nullptr) cannotLoad("the HTML reader");
    return h;
  }();
  return handle;
}

template <typename T>
T* resolve(const char* name) {
  void* p = dlsym(library(), name);
  if (p == nullptr) cannotLoad(name);
  return reinterpret_cast<T*>(p);
}

// libxml2's own free function, read from its variable when first called.
void freeThroughLibrary(void* p) {
  static xmlFreeFunc* const real = resolve<xmlFreeFunc>("xmlFree");
  (*real)(p);
}

}  // namespace

// Each function: the library's function of the same name, resolved once.
#define TURNAVI_LIBXML2_FORWARD(ret, name, params, args)                         \
  extern "C" ret name params {                                                 \
    static const auto real = resolve<std::remove_pointer_t<decltype(&name)>>(#name); \
    return real args;                                                          \
  }

extern "C" {
xmlFreeFunc xmlFree = freeThroughLibrary;
}

TURNAVI_LIBXML2_FORWARD(void, xmlInitParser, (void), ())
TURNAVI_LIBXML2_FORWARD(htmlDocPtr, htmlReadMemory,
                        (const char* buffer, int size, const char* URL, const char* encoding, int options),
                        (buffer, size, URL, encoding, options))
TURNAVI_LIBXML2_FORWARD(htmlDocPtr, htmlNewDocNoDtD, (const xmlChar* URI, const xmlChar* ExternalID), (URI, ExternalID))
TURNAVI_LIBXML2_FORWARD(int, htmlNodeDump, (xmlBufferPtr buf, xmlDocPtr doc, xmlNodePtr cur), (buf, doc, cur))
TURNAVI_LIBXML2_FORWARD(void, xmlFreeDoc, (xmlDocPtr cur), (cur))
TURNAVI_LIBXML2_FORWARD(xmlBufferPtr, xmlBufferCreate, (void), ())
TURNAVI_LIBXML2_FORWARD(void, xmlBufferFree, (xmlBufferPtr buf), (buf))
TURNAVI_LIBXML2_FORWARD(const xmlChar*, xmlBufferContent, (const xmlBuffer* buf), (buf))
TURNAVI_LIBXML2_FORWARD(int, xmlBufferLength, (const xmlBuffer* buf), (buf))
TURNAVI_LIBXML2_FORWARD(xmlChar*, xmlGetProp, (const xmlNode* node, const xmlChar* name), (node, name))
TURNAVI_LIBXML2_FORWARD(xmlAttrPtr, xmlHasProp, (const xmlNode* node, const xmlChar* name), (node, name))
TURNAVI_LIBXML2_FORWARD(xmlChar*, xmlNodeGetContent, (const xmlNode* cur), (cur))
TURNAVI_LIBXML2_FORWARD(xmlXPathContextPtr, xmlXPathNewContext, (xmlDocPtr doc), (doc))
TURNAVI_LIBXML2_FORWARD(void, xmlXPathFreeContext, (xmlXPathContextPtr ctxt), (ctxt))
TURNAVI_LIBXML2_FORWARD(xmlXPathCompExprPtr, xmlXPathCtxtCompile, (xmlXPathContextPtr ctxt, const xmlChar* str),
                        (ctxt, str))
TURNAVI_LIBXML2_FORWARD(void, xmlXPathFreeCompExpr, (xmlXPathCompExprPtr comp), (comp))
TURNAVI_LIBXML2_FORWARD(xmlXPathObjectPtr, xmlXPathCompiledEval, (xmlXPathCompExprPtr comp, xmlXPathContextPtr ctx),
                        (comp, ctx))
TURNAVI_LIBXML2_FORWARD(void, xmlXPathFreeObject, (xmlXPathObjectPtr obj), (obj))
