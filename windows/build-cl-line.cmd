@echo off
rem Builds person.exe with the README's cl line, as a learner types it: the one line of README.md
rem that starts with "cl ", run as written. Fails where there is not exactly one, or where it
rem fails or leaves no person.exe.
rem
rem usage: windows\build-cl-line.cmd   (in a Developer Command Prompt for x86: x86-prompt.cmd)
setlocal
cd /d "%~dp0.."
if exist cl-line.cmd del cl-line.cmd
if exist person.exe del person.exe
set found=0
for /f "usebackq tokens=1,* delims= " %%a in ("README.md") do if "%%a"=="cl" call :line "%%b"
if not "%found%"=="1" (
    echo build-cl-line: README.md has %found% lines that start with "cl ", expected 1
    exit /b 1
)
type cl-line.cmd
call cl-line.cmd
if %errorlevel% neq 0 (
    echo build-cl-line: the README's cl line failed, as above
    exit /b 1
)
if not exist person.exe (
    echo build-cl-line: the README's cl line made no person.exe
    exit /b 1
)
exit /b 0

rem :line REST  a line that starts with "cl ", into cl-line.cmd.
:line
echo cl %~1>>cl-line.cmd
set /a found+=1
exit /b 0
