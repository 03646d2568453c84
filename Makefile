# make run   : install what the build needs, build the optimised program, start it
# make test  : install what the build needs, build (Debug), run every test
# make test-all : the same with every fault-injection loop at every poll (a nightly run)
# make random-actions : random window actions over many seeds (RANDOM_SEEDS, RANDOM_ACTIONS)
BUILD ?= build
BUILD_TYPE ?= Debug
# The optimised build (RelWithDebInfo): the program people start and the benchmarks.
RELEASE_BUILD ?= build-release
GENERATOR ?= Ninja
SANITIZE ?= OFF
WERROR ?= OFF
CMAKE_FLAGS ?=

.PHONY: all deps configure build configure-release run test test-locales test-all test-x11 random-actions bench clean

all: build

deps:
	@bash tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
	  -DZV_SANITIZE=$(SANITIZE) -DZV_WERROR=$(WERROR) $(CMAKE_FLAGS)

build: configure
	@cmake --build $(BUILD)

configure-release: deps
	@cmake -S . -B $(RELEASE_BUILD) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DZV_WERROR=$(WERROR) $(CMAKE_FLAGS)

# The program people start is the optimised one, in its own build folder; the tests keep the Debug
# build (with the sanitizers when asked).
run: configure-release
	@cmake --build $(RELEASE_BUILD) --target zorvanta
	@$(RELEASE_BUILD)/app/zorvanta

# The tests also get a locale with a decimal comma, made in the build folder (no system change), so
# they can show that numbers are written the same whatever the user's locale.
RUN_CTEST = cd $(BUILD) && LOCPATH=$(CURDIR)/$(BUILD)/locales QT_QPA_PLATFORM=offscreen LC_ALL=C \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan_system.supp:print_suppressions=0 \
  ctest --output-on-failure -j$$(nproc)
test-locales: build
	@mkdir -p $(BUILD)/locales
	@[ -d $(BUILD)/locales/de_DE.UTF-8 ] || localedef -i de_DE -f UTF-8 $(BUILD)/locales/de_DE.UTF-8 >/dev/null 2>&1 || true

test: test-locales
	@rm -rf $(BUILD)/test-results
	@$(RUN_CTEST)

# The whole suite with the fault-injection loops stopping at every poll of every operation, not
# at a sample of the later polls (much longer: a nightly run, not CI's).
test-all: test-locales
	@rm -rf $(BUILD)/test-results
	@export ZV_EXHAUSTIVE_FAULTS=1 && $(RUN_CTEST)

# Random window actions over many seeds, each notebook checked against its saved text after every
# action (too long for CI, which runs one seed).
RANDOM_SEEDS ?= 1-40
RANDOM_ACTIONS ?= 150
random-actions: build
	@cmake --build $(BUILD) --target shell_random_actions_long
	@cd $(BUILD)/tests && QT_QPA_PLATFORM=offscreen LC_ALL=C ZV_SEEDS=$(RANDOM_SEEDS) \
	  ZV_ACTIONS=$(RANDOM_ACTIONS) ./shell/app/shell_random_actions_long

# Benchmarks measure the optimised program, built as `make run` builds it.
bench: configure-release
	@cmake --build $(RELEASE_BUILD) --target benchmarks
	@for b in $(RELEASE_BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

# The window tests again on an X server (Xvfb): real Qt events on a real display. Under the
# sanitizers, leaks of the system libraries Qt's X11 platform loads are not the program's.
X11_TESTS = platform/platform_win_test ports/ports_widget_test shell/windows/shell_windows_test \
  shell/windows/shell_notebook_pane_test shell/app/shell_notebook_mouse_test shell/ui/shell_ui_test \
  shell/app/shell_end_to_end_test shell/app/shell_menu_walk_test shell/app/shell_compute_commands_test \
  shell/app/shell_idle_and_status_test ole/ole_exchange_test
X11_TESTS += shell/app/shell_limit_macros_test
X11_TESTS += shell/app/shell_help_pages_test
X11_TESTS += shell/app/shell_developer_mode_test
X11_TESTS += shell/app/shell_palette_legends_test
# Where stacking and focus matter, the tests run with a window manager (openbox) on the server
# (only there: a test this run covers does not run on a server without one too). The longest
# come first, so that the servers finish together.
# The guided lessons: each step's result on the screen during its pause, Enter on every step dialog.
X11_WM_TESTS = shell/app/shell_guided_lessons_test
# A person's first week: functions defined, graphed and evaluated, the palette's cells dragged to.
X11_WM_TESTS += shell/app/shell_first_week_test
# A new notebook from the shipped template, its topics opened by double clicks on their icons.
X11_WM_TESTS += shell/app/shell_new_notebook_test
X11_WM_TESTS += shell/app/shell_modal_dialog_test shell/app/shell_palette_window_test \
  shell/app/shell_preference_dialogs_test
X11_WM_TESTS += shell/app/shell_direct_manipulation_test
X11_WM_TESTS += shell/app/shell_reveal_selection_test shell/app/shell_ten_minutes_test
# The dialogs, each opened from its menu item and answered with real keys and clicks.
X11_WM_TESTS += shell/app/shell_about_dialogs_test shell/app/shell_text_rule_dialogs_test \
  shell/app/shell_password_dialogs_test shell/app/shell_notebook_prefs_dialogs_test \
  shell/app/shell_range_dialogs_test shell/app/shell_engine_dialogs_test \
  shell/app/shell_declare_name_dialogs_test shell/app/shell_starter_library_test \
  shell/app/shell_get_info_test
X11_WM_TESTS += shell/app/shell_caret_blink_test shell/app/shell_frame_placement_test
# Notebook windows restored, moved, sized and closed by their buttons with the real pointer.
X11_WM_TESTS += shell/app/shell_document_windows_test
# A graph made with the toolbar, printed and copied as a picture.
X11_WM_TESTS += shell/app/shell_graph_output_test
# A newcomer's first hour: start-up, questions, real double clicks.
X11_WM_TESTS += shell/app/shell_first_hour_test
# Its menus and dialogs: real keys in a text field, menus whole on the screen, F1 in them.
X11_WM_TESTS += shell/app/shell_menus_and_dialogs_test
# The rows' icons on screen and on paper, and a real double click on one.
X11_WM_TESTS += shell/app/shell_row_icons_test
# What the screen shows: smooth text, the menu bar's titles uncovered, list rows in view.
X11_WM_TESTS += shell/app/shell_screen_look_test
# An expression dragged out of the program and dropped, by the real pointer, on another program.
X11_WM_TESTS += shell/app/shell_drag_source_test
# Notebook tips under the real pointer resting on a formula.
X11_WM_TESTS += shell/app/shell_notebook_tips_test
# The programs run side by side, each on a server of its own (tools/run-x11-tests.sh).
X11_ENVIRONMENT = QT_QPA_PLATFORM=xcb LC_ALL=C \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan_system.supp:print_suppressions=0
test-x11: build
	@cd $(BUILD)/tests && $(X11_ENVIRONMENT) $(CURDIR)/tools/run-x11-tests.sh $(X11_TESTS) \
	  --window-manager $(X11_WM_TESTS)

clean:
	@rm -rf $(BUILD) $(RELEASE_BUILD)
