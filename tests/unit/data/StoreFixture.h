#pragma once
// A fresh settings file per test, the progress store reloaded from it, the life
// globals and the clock reset; English texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/DataManager.h"
#include "engine/storage/Settings.h"
#include "shell/Globals.h"
#include "shell/Helper.h"

class StoreFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/coralune-data-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    file_ = dir_ + "/settings";
    reopen();
    savedLanguage_ = curLanguage;
    curLanguage = 2;
    currLife = 5;
    currTime = 60;
  }

  void TearDown() override {
    Helper::setClock(nullptr);
    curLanguage = savedLanguage_;
    eng::Settings::instance().open("");
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // As a new process would see the store: read the file again and reload.
  void reopen() {
    eng::Settings::instance().open(file_);
    getDataManager()->loadData();
  }

  void setNow(long long t) {
    Helper::setClock([t] { return t; });
  }

  DataManager& dm() { return *getDataManager(); }
  eng::Settings& store() { return eng::Settings::instance(); }

  std::string dir_;
  std::string file_;
  int savedLanguage_ = 4;
};
