@echo off
rem Runs program_test, the test of the whole program that the msvc-dev workflow built, over each
rem program of windows\exes.txt. Fails, naming each that fails.
rem
rem usage: windows\test-exes.cmd   (once cmake --workflow --preset msvc-dev has built program_test)
setlocal
cd /d "%~dp0.."
set test=build\msvc-dev\tests\Debug\program_test.exe
if not exist %test% (
    echo test-exes: there is no %test%: the msvc-dev workflow builds it
    exit /b 1
)
rem An exit in a for loop's body would not stop Wine's cmd, where CI runs this too: failed says.
set failed=
for /f "usebackq eol=# delims=" %%e in ("windows\exes.txt") do call :test "%%e"
if defined failed exit /b 1
echo test-exes: every program of windows\exes.txt passes program_test
exit /b 0

:test
echo program_test %~1
%test% "%~1"
if errorlevel 1 (
    echo test-exes: %~1 fails program_test, as above
    set failed=1
    exit /b 1
)
exit /b 0
