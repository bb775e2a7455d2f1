// The few host functions Lumora calls, and the five entry points it exports, declared from the
// host's documented signatures. Nothing here is copied from the host's own headers; the types
// and argument orders must match them so that the real simulator can load the module.
#pragma once

// On Windows the host functions are imported from the simulator's SDK library and the entry
// points are exported from the module. Elsewhere the host functions resolve from the simulator's
// process at load time, and the entry points are the only symbols of default visibility.
#if defined(_WIN32)
#if defined(LUMORA_HOST_IMPLEMENTATION)
#define XPLM_API __declspec(dllexport)
#else
#define XPLM_API __declspec(dllimport)
#endif
#define PLUGIN_API __declspec(dllexport)
#else
#define XPLM_API __attribute__((visibility("default")))
#define PLUGIN_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef void* XPLMWindowID;
typedef void* XPLMDataRef;
typedef void* XPLMCommandRef;
typedef int XPLMKeyFlags;
typedef int XPLMMouseStatus;  // 1 down, 2 drag, 3 up
typedef int XPLMCommandPhase; // 0 begin, 1 continue, 2 end
typedef int XPLMPluginID;

typedef void (*XPLMDrawWindow_f)(XPLMWindowID window, void* refcon);
typedef void (*XPLMHandleKey_f)(XPLMWindowID window, char key, XPLMKeyFlags flags, char virtualKey,
                                void* refcon, int losingFocus);
typedef int (*XPLMHandleMouseClick_f)(XPLMWindowID window, int x, int y, XPLMMouseStatus status,
                                      void* refcon);
typedef int (*XPLMCommandCallback_f)(XPLMCommandRef command, XPLMCommandPhase phase, void* refcon);

XPLM_API XPLMWindowID XPLMCreateWindow(int left, int top, int right, int bottom, int visible,
                                       XPLMDrawWindow_f draw, XPLMHandleKey_f key,
                                       XPLMHandleMouseClick_f mouse, void* refcon);
XPLM_API void XPLMDestroyWindow(XPLMWindowID window);
XPLM_API void XPLMGetWindowGeometry(XPLMWindowID window, int* left, int* top, int* right,
                                    int* bottom);
XPLM_API void XPLMSetWindowGeometry(XPLMWindowID window, int left, int top, int right, int bottom);
XPLM_API void XPLMGetScreenSize(int* width, int* height);

XPLM_API XPLMDataRef XPLMFindDataRef(const char* name);
XPLM_API int XPLMGetDatai(XPLMDataRef ref);
XPLM_API float XPLMGetDataf(XPLMDataRef ref);
XPLM_API int XPLMGetDatavf(XPLMDataRef ref, float* values, int offset, int max);

XPLM_API XPLMCommandRef XPLMCreateCommand(const char* name, const char* description);
XPLM_API void XPLMRegisterCommandHandler(XPLMCommandRef command, XPLMCommandCallback_f handler,
                                         int before, void* refcon);
XPLM_API void XPLMUnregisterCommandHandler(XPLMCommandRef command, XPLMCommandCallback_f handler,
                                           int before, void* refcon);

XPLM_API void XPLMSetGraphicsState(int fog, int textureUnits, int lighting, int alphaTesting,
                                   int alphaBlending, int depthTesting, int depthWriting);
XPLM_API void XPLMBindTexture2d(int textureNum, int textureUnit);
XPLM_API void XPLMGenerateTextureNumbers(int* outTextureIDs, int inCount);

XPLM_API void XPLMDebugString(const char* text);
XPLM_API void XPLMSpeakString(const char* text);
XPLM_API float XPLMGetElapsedTime(void);
// Writes the simulator's folder, ending in the directory separator, into a buffer of at least
// 512 characters.
XPLM_API void XPLMGetSystemPath(char* outSystemPath);

// Exported by the plug-in.
PLUGIN_API int XPluginStart(char* name, char* signature, char* description);
PLUGIN_API void XPluginStop(void);
PLUGIN_API int XPluginEnable(void);
PLUGIN_API void XPluginDisable(void);
PLUGIN_API void XPluginReceiveMessage(XPLMPluginID from, int message, void* param);

#ifdef __cplusplus
}
#endif
