# System DLLs the launcher needs only once the user does something (icons, thumbnails and
# shortcuts of a drop, the choosers, opening an item, a form with a table) or after the first
# frame (the chime of the first load) are loaded on first use. Imported the usual
# way, Wine loads shell32, GDI+, WINMM, ole32 and the others before the first window can show,
# which cost start-up more than half again the time of a bare window. For every DLL below,
# dlltool makes a delay-load import library of the functions named; it comes before the
# ordinary import libraries on the link line, so those functions bind to it. A function used
# later and not listed here still links, through the ordinary import library (and then loads
# the DLL at start again).
set(korvane_delay_loaded
    "shell32:DragFinish,DragQueryFileW,DragQueryPoint,ExtractIconW,ILCreateFromPathW,ILFree,SHBrowseForFolderW,SHGetPathFromIDListEx,SHGetSpecialFolderPathW,SHOpenFolderAndSelectItems,ShellExecuteExW,Shell_NotifyIconW"
    "shlwapi:AssocQueryStringW"
    "ole32:CLSIDFromProgID,CoCreateInstance,CoInitializeEx,CoTaskMemFree,CoUninitialize"
    "oleaut32:SysAllocStringLen,SysFreeString,SysStringLen,VariantClear,VariantInit"
    "comctl32:ImageList_Create,ImageList_Destroy,ImageList_DrawEx,ImageList_ReplaceIcon,InitCommonControlsEx"
    "comdlg32:ChooseColorW,GetOpenFileNameW"
    "gdiplus:GdiplusStartup,GdipCreateHBITMAPFromBitmap,GdipDisposeImage,GdipGetImageThumbnail,GdipLoadImageFromFile"
    "winmm:PlaySoundW")

find_program(KORVANE_DLLTOOL NAMES x86_64-w64-mingw32-dlltool dlltool REQUIRED)
set(korvane_delay_import_libraries)
foreach(entry IN LISTS korvane_delay_loaded)
    string(REPLACE ":" ";" parts "${entry}")
    list(GET parts 0 dll)
    list(GET parts 1 functions)
    string(REPLACE "," "\n" exports "${functions}")
    set(def ${CMAKE_CURRENT_BINARY_DIR}/delay/${dll}.def)
    set(library ${CMAKE_CURRENT_BINARY_DIR}/delay/lib${dll}_delay.a)
    file(WRITE ${def} "LIBRARY ${dll}.dll\nEXPORTS\n${exports}\n")
    add_custom_command(OUTPUT ${library}
        COMMAND ${KORVANE_DLLTOOL} --input-def ${def} --output-delaylib ${library} --dllname ${dll}.dll
        DEPENDS ${def} VERBATIM)
    list(APPEND korvane_delay_import_libraries ${library})
endforeach()
add_custom_target(korvane_delay_imports DEPENDS ${korvane_delay_import_libraries})
