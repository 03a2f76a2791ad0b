@echo off
rem Builds person.sln with MSBuild, as Visual Studio's Build Solution does, in each of its
rem configurations, Release then Debug, for its one platform, x86, which builds the project for
rem Win32: Release\person.exe and Debug\person.exe, beside the solution. A warning fails the build,
rem since a learner takes one for a fault. Stops at the first configuration that fails, naming it.
rem
rem usage: windows\build-solution.cmd   (in a Developer Command Prompt for x86, which has msbuild)
setlocal
cd /d "%~dp0.." || exit /b 1
for %%c in (Release Debug) do (
    msbuild person.sln /nologo /m /warnaserror /p:Configuration=%%c /p:Platform=x86 || (
        echo build-solution: MSBuild could not build person.sln's %%c configuration for x86, as above
        exit /b 1
    )
)
