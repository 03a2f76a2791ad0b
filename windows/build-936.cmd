@echo off
rem Builds person-936.exe as a new Visual Studio project on Chinese Windows reads the sources: it
rem has no /utf-8, so cl reads a source without a byte-order mark in code page 936, as
rem /source-charset:.936 makes it do on any Windows. Where a BOM is lost, a comment can swallow
rem the line below it, and the program writes fewer lines, which program_test then sees.
rem
rem usage: windows\build-936.cmd   (in a Developer Command Prompt for x86: x86-prompt.cmd)
setlocal
cd /d "%~dp0.."
cl /source-charset:.936 /EHsc /W4 /O2 /Fe:person-936.exe src\main.cpp src\person.cpp
if %errorlevel% neq 0 (
    echo build-936: cl could not build the sources read in code page 936, as above
    exit /b 1
)
