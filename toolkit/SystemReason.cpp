#include "toolkit/SystemReason.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

namespace tk {

std::string SystemReason::text(int error)
{
    static constexpr std::array<std::pair<int, const char*>, 20> reasons {{
        {ENOENT, "找不到文件或文件夹"},
        {EACCES, "没有访问权限"},
        {EPERM, "不允许这样操作"},
        {ENOSPC, "磁盘空间不足"},
        {EDQUOT, "超出了磁盘配额"},
        {EROFS, "文件系统是只读的"},
        {EISDIR, "这是一个文件夹"},
        {ENOTDIR, "路径中有一部分不是文件夹"},
        {ENAMETOOLONG, "文件名太长"},
        {ELOOP, "符号链接的层次太多"},
        {EFBIG, "文件太大"},
        {EIO, "输入/输出错误"},
        {EEXIST, "文件已存在"},
        {EBUSY, "设备或资源正忙"},
        {ETXTBSY, "文件正被执行，不能写入"},
        {ENXIO, "没有这样的设备或地址（管道的另一端无人读取）"},
        {ENOMEM, "内存不足"},
        {EMFILE, "打开的文件太多"},
        {EINVAL, "参数无效"},
        {EAGAIN, "资源暂时不可用"},
    }};
    for (const auto& [number, reason] : reasons)
        if (number == error)
            return reason;
    return std::strerror(error);
}

} // namespace tk
