// The game library's face to the Android host: the entry points the host calls and
// the bridge that sends it notifications. The host's activity class is
// com.vexora.Coralune.Coralune; it hands out the running activity through the static
// "rtnActivity" and takes notifications on its method "bb".
//
// Besides the entry points of a real host (library load, renderer initialisation,
// pause and resume) the class's natives include what a headless host needs to drive
// the game without a GL surface: asset and data folders, stepping frames, the back
// key and whether the game has ended. The library draws through the null renderer.
#include <jni.h>

#include <memory>
#include <string>

#include "engine/assets/FileUtils.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/nodes/Node.h"
#include "engine/storage/Settings.h"
#include "engine/video/Renderer.h"
#include "shell/AppShell.h"
#include "shell/HostBridge.h"

namespace {

JavaVM* gVm = nullptr;
const char* const kHostClass = "com/vexora/Coralune/Coralune";

std::unique_ptr<eng::Renderer>& renderer() {
  static std::unique_ptr<eng::Renderer> r;
  return r;
}

// Clears a pending Java exception; true when there was one.
bool cleared(JNIEnv* env) {
  if (!env->ExceptionCheck()) return false;
  env->ExceptionClear();
  return true;
}

class JniHostBridge : public HostBridge {
 public:
  void notify(int code, int a, int b) override {
    JNIEnv* env = nullptr;
    if (!gVm || gVm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK) {
      eng::log("jni: no Java environment on this thread");
      return;
    }
    jclass host = env->FindClass(kHostClass);
    if (cleared(env) || !host) {
      eng::log("jni: no host class %s", kHostClass);
      return;
    }
    jobject activity = nullptr;
    jmethodID rtn = env->GetStaticMethodID(host, "rtnActivity", "()Ljava/lang/Object;");
    if (!cleared(env) && rtn) {
      activity = env->CallStaticObjectMethod(host, rtn);
      if (cleared(env)) activity = nullptr;
    }
    if (activity) {
      jmethodID bb = env->GetMethodID(host, "bb", "(III)V");
      if (cleared(env) || !bb) {
        eng::log("jni:Erro");
      } else {
        env->CallVoidMethod(activity, bb, static_cast<jint>(code), static_cast<jint>(a), static_cast<jint>(b));
        if (cleared(env)) eng::log("jni: the host's bb threw");
      }
      env->DeleteLocalRef(activity);
    } else {
      eng::log("jni: no activity; notification %d not sent", code);
    }
    env->DeleteLocalRef(host);
  }
};

std::string text(JNIEnv* env, jstring s) {
  if (!s) return "";
  const char* chars = env->GetStringUTFChars(s, nullptr);
  std::string out = chars ? chars : "";
  if (chars) env->ReleaseStringUTFChars(s, chars);
  return out;
}

}  // namespace

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
  gVm = vm;
  installHostBridge(std::make_unique<JniHostBridge>());
  return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_com_vexora_Coralune_Coralune_nativeInit(JNIEnv*, jclass, jint width, jint height) {
  if (!appStarted()) {
    renderer() = eng::createNullRenderer(width, height);
    eng::TextureCache::instance().setRenderer(renderer().get());
  }
  appRendererInit(width, height);
}

JNIEXPORT void JNICALL Java_com_vexora_Coralune_Coralune_nativeOnPause(JNIEnv*, jclass) { appEnterBackground(); }

JNIEXPORT void JNICALL Java_com_vexora_Coralune_Coralune_nativeOnResume(JNIEnv*, jclass) { appEnterForeground(); }

JNIEXPORT void JNICALL Java_com_vexora_Coralune_Coralune_nativeSetAssetFolder(JNIEnv* env, jclass, jstring dir) {
  eng::FileUtils::instance().setAssetRoot(text(env, dir));
}

JNIEXPORT void JNICALL Java_com_vexora_Coralune_Coralune_nativeSetDataFolder(JNIEnv* env, jclass, jstring dir) {
  eng::Settings::instance().open(text(env, dir) + "/settings.txt");
}

JNIEXPORT void JNICALL Java_com_vexora_Coralune_Coralune_nativeStep(JNIEnv*, jclass, jint frames) {
  auto& d = eng::Director::instance();
  const bool wasRunning = !d.hasEnded();
  for (jint i = 0; i < frames && !d.hasEnded(); ++i) d.step();
  // The game ends here (the title's back key): the host finishes the activity and the
  // process may go at any moment after, with no call of ours on the way, so this is
  // where the run's problem counts are said, as the desktop host says them at exit.
  if (wasRunning && d.hasEnded()) eng::logProblemCounts();
}

JNIEXPORT void JNICALL Java_com_vexora_Coralune_Coralune_nativeBackKey(JNIEnv*, jclass) {
  eng::InputDispatcher::instance().backKey();
}

JNIEXPORT jboolean JNICALL Java_com_vexora_Coralune_Coralune_nativeHasEnded(JNIEnv*, jclass) {
  return eng::Director::instance().hasEnded() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jstring JNICALL Java_com_vexora_Coralune_Coralune_nativeSceneName(JNIEnv* env, jclass) {
  eng::Scene* s = eng::Director::instance().runningScene();
  return env->NewStringUTF(s ? s->className() : "");
}

JNIEXPORT jlong JNICALL Java_com_vexora_Coralune_Coralune_nativeFrame(JNIEnv*, jclass) {
  return static_cast<jlong>(eng::Director::instance().frameCount());
}

}  // extern "C"
